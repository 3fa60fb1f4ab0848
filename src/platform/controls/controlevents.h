#pragma once
// The events of window controls, as the class library shapes them. An owner
// assigns them right after making the control; a control calls an event
// only when it is assigned, through a copy, so that a handler may free the
// control that called it.
#include <cstdint>
#include <functional>

#include "base/events.h"
#include "base/geometry.h"
#include "platform/mouse.h"

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TShiftState Shift, int X, int Y)>;
// Handled := true keeps the wheel from scrolling anything else.
using TMouseWheelEvent = std::function<void(TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
// Key is a virtual key code (keycodes.h); setting it to 0 swallows the key.
using TKeyEvent = std::function<void(std::uint16_t& Key, TShiftState Shift)>;
// Key is one byte of the typed text (GBK: a double-byte character comes as
// two presses); 13 is Enter, 8 Backspace, 27 Escape. Setting it to 0
// swallows the character.
using TKeyPressEvent = std::function<void(char& Key)>;
// MousePos in the control's coordinates; Handled := true shows no menu.
using TContextPopupEvent = std::function<void(TPoint MousePos, bool& Handled)>;

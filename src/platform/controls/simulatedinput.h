#pragma once
// Input as a person gives it, delivered to controls at once through the
// same road as real input: mouse presses, drags and wheel turns go to the
// innermost child window under the point, keys and text to the control
// named. Tests drive the real controls with it. Points are in the named
// control's client coordinates.
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/geometry.h"
#include "platform/controls/scrollbars.h"
#include "platform/mouse.h"

class TControl;
class TCustomControl;
class TWinControl;

namespace simulate {

// A press of the right button asks for the context menu, as desktops do.
void Press(TControl& control, TPoint at, TMouseButton button = mbLeft, TShiftState shift = 0);
void Release(TControl& control, TPoint at, TMouseButton button = mbLeft, TShiftState shift = 0);
// A move with no button held.
void Move(TControl& control, TPoint to, TShiftState shift = 0);
// The pointer leaves the control.
void Leave(TControl& control);
// The pointer comes onto the innermost child window at `at` from the
// control around it (a control's own scroll bar, a window on a page).
void Enter(TControl& control, TPoint at);
void Click(TControl& control, TPoint at, TMouseButton button = mbLeft, TShiftState shift = 0);
void DoubleClick(TControl& control, TPoint at);
// Press at `from`, moves in a few steps to `to`, release there; all go to
// the window pressed, as a held button keeps them there.
void Drag(TControl& control, TPoint from, TPoint to, TMouseButton button = mbLeft);
// One notch is 120, positive away from the user.
void Wheel(TControl& control, TPoint at, int delta, TShiftState shift = 0);
// A key (virtual key code) pressed and released.
void Key(TControl& control, std::uint16_t key, TShiftState shift = 0);
// Types GBK text, one character after another.
void Text(TControl& control, std::string_view text);

// The window becomes the active one of the desktop, or stops being it.
void Activate(TControl& form, bool active = true);
// The control's window becomes the active one and the control takes the
// input focus, as a person's click gives it.
void Focus(TWinControl& control);
// A press on the window's frame, as desktops that report it report it.
void FramePress(TControl& form);
// The window's close button in its title bar.
void CloseButton(TControl& form);

// Runs `action` when the event loop next turns: inside the loop of a form
// shown modally, to work its controls as a person would.
void Later(std::function<void()> action);

// The middle of a scroll bar's thumb, in the control's coordinates.
TPoint ScrollThumb(TCustomControl& control, TScrollBarKind bar);

}  // namespace simulate

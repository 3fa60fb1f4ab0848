#pragma once
// Where the main window goes on the screen: centred on the screen's work
// area, as its page's title asks, but never so that its frame's title bar
// and close button leave the work area: a window that the work area cannot
// hold shrinks to it (its page scrolls) and lies against the area's top
// left corner.
#include "base/geometry.h"
#include "platform/controls/form.h"
#include "platform/screen.h"

// The client area's place for a window whose client area is `width` x
// `height` and whose frame is `frame`.
TRect PlaceOnScreen(int width, int height, const ScreenArea& area, const TFrameExtents& frame);

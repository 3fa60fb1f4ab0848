#pragma once
// Pixels one wheel step and one click on a scroll bar's arrow move a page:
// the view's, and that of a document nested in a page; and which way a
// wheel turn moves them.
inline constexpr int kWheelStep = 20;

// How far a wheel turn moves a page: a step down for a turn toward the user
// (a negative delta), a step up otherwise.
constexpr int WheelScroll(int WheelDelta) { return WheelDelta < 0 ? kWheelStep : -kWheelStep; }

#pragma once
// Pixels one wheel step and one click on a scroll bar's arrow move a page:
// the view's, and that of a document nested in a page.
inline constexpr int kWheelStep = 20;

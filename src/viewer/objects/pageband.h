#pragma once
// Whether an object meets the visible band of the page: its top, less the
// scroll offset, is at most the band's height, and its bottom, less the
// scroll offset, is not negative.
#include "platform/paintedbox.h"

constexpr bool MeetsBand(int top, int height, const TPaintArea& area) {
  return top - area.ScrollTop <= area.Height && top + height - area.ScrollTop >= 0;
}

/*
 * Fits a client area inside a screen work area after subtracting the frame. Example: a 1024×768
 * area at 0,0 with a frame of left 4, right 4, top 30 and bottom 4, and a window of 1200×600,
 * gives width 1016 at left 4 and top 84, so the result is Rect(4,84,1020,684).
 */
#include "shell/screenplacement.h"

#include <algorithm>

TRect PlaceOnScreen(int width, int height, const ScreenArea& area, const TFrameExtents& frame) {
  // A screen that tells no size (no display) leaves the window as asked.
  if (area.width <= 0 || area.height <= 0) return Rect(0, 0, width, height);
  // Clamped to at least 1 so a frame wider than the area still leaves a window.
  const int roomWidth = std::max(area.width - frame.Left - frame.Right, 1);
  const int roomHeight = std::max(area.height - frame.Top - frame.Bottom, 1);
  const int w = std::min(width, roomWidth);
  const int h = std::min(height, roomHeight);
  const int left = std::max(area.left + (area.width - w) / 2, area.left + frame.Left);
  const int top = std::max(area.top + (area.height - h) / 2, area.top + frame.Top);
  return Rect(left, top, left + w, top + h);
}

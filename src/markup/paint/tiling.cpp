#include "markup/paint/tiling.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/canvas.h"

void TileBitmap(TCanvas& canvas, const TRect& rect, const TBitmap& tile) {
  const long long tw = tile.Width(), th = tile.Height();
  if (tw <= 0 || th <= 0 || rect.IsEmpty()) return;
  // Only the part on the canvas is put together; it starts a whole number
  // of tiles in, so the copies keep their places.
  TRect clip = canvas.ClipRect();
  long long left = rect.Left, top = rect.Top;
  if (left < clip.Left) left += (clip.Left - left) / tw * tw;
  if (top < clip.Top) top += (clip.Top - top) / th * th;
  long long right = std::min<long long>(rect.Right, clip.Right), bottom = std::min<long long>(rect.Bottom, clip.Bottom);
  if (right <= left || bottom <= top) return;

  TBitmap scratch(static_cast<int>(right - left), static_cast<int>(bottom - top));
  TCanvas& s = scratch.Canvas();
  s.Draw(0, 0, tile);
  // Each copy lands on black, so doubling the finished strip gives the same
  // pixels as drawing every copy, in few steps.
  int w = scratch.Width(), h = scratch.Height(), t = tile.Height();
  for (int done = tile.Width(); done < w; done *= 2) s.CopyRect({done, 0, 2 * done, t}, s, {0, 0, done, t});
  for (int done = t; done < h; done *= 2) s.CopyRect({0, done, w, 2 * done}, s, {0, 0, w, done});
  canvas.Draw(static_cast<int>(left), static_cast<int>(top), scratch);
}

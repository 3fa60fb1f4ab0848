#include "markup/paint/gradients.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

struct Stop {
  TColor colour;
  int y;
};

// Cuts the next colour and percent off the stop list.
Stop cutStop(std::string& stops, const TRect& rect) {
  std::string colour = CutItem(stops, ';');
  if (std::size_t hash = colour.find('#'); hash != std::string::npos) colour[hash] = '$';
  std::string percent = CutItem(stops, ';');
  if (std::size_t sign = percent.find('%'); sign != std::string::npos) percent.erase(sign, 1);
  std::int64_t y = rect.Top + (std::int64_t{rect.Bottom} - rect.Top) * StrToInt(percent) / 100;
  // Far beyond any canvas, where a stop still lies off it.
  constexpr std::int64_t kFar = std::int64_t{1} << 28;
  return {StringToColor(colour), static_cast<int>(std::clamp(y, -kFar, kFar))};
}

// from + (to − from) × i / n with a 64-bit product, rounded toward zero, as
// MulDivInt computes it; n may exceed an int here.
int step(int from, int to, std::int64_t i, std::int64_t n) { return static_cast<int>(from + (to - from) * i / n); }

TColor lineColour(TColor from, TColor to, std::int64_t i, std::int64_t n) {
  return RGB(step(GetRValue(from), GetRValue(to), i, n), step(GetGValue(from), GetGValue(to), i, n),
             step(GetBValue(from), GetBValue(to), i, n));
}

}  // namespace

void DrawGradientLines(TCanvas& canvas, int start, int first, int last, int orientation, TColor from, TColor to,
                       int length) {
  if (last < first || (orientation != 0 && orientation != 1)) return;
  // System colours mix by their drawn values.
  from = ColorToRGB(from);
  to = ColorToRGB(to);
  std::int64_t n = std::int64_t{last} - first + 1;
  // Lines off the canvas would change nothing; only the visible ones are
  // drawn, so that a far stop cannot cost millions of lines.
  // A wide pen reaches past its line, so lines that near stay.
  TRect clip = canvas.ClipRect();
  std::int64_t reach = std::max(canvas.Pen().Width, 1);
  std::int64_t low = (orientation == 0 ? clip.Top : clip.Left) - reach;
  std::int64_t high = (orientation == 0 ? clip.Bottom : clip.Right) + reach;
  std::int64_t firstVisible = std::max<std::int64_t>(1, low - first + 1);
  std::int64_t lastVisible = std::min<std::int64_t>(n, high - first);
  int end = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{start} + length, INT32_MIN, INT32_MAX));
  // The band in one operation: line i (from 1) lies at first + i − 1.
  if (firstVisible <= lastVisible)
    canvas.ParallelLines(start, end, static_cast<int>(first + firstVisible - 1),
                         static_cast<int>(lastVisible - firstVisible + 1), orientation == 1,
                         [&](int k) { return lineColour(from, to, firstVisible + k, n); });
  canvas.Pen().Color = lineColour(from, to, n, n);
}

void FillGradientRect(std::string_view stops, TCanvas& canvas, const TRect& rect) {
  std::string rest(stops);
  if (rest.empty()) return;
  Stop previous = cutStop(rest, rect);
  while (!rest.empty()) {
    Stop next = cutStop(rest, rect);
    DrawGradientLines(canvas, rect.Left, previous.y, next.y, 0, previous.colour, next.colour, rect.Right - rect.Left);
    previous = next;
  }
}

void FillGradientBitmap(std::string_view stops, TBitmap& bitmap) {
  FillGradientRect(stops, bitmap.Canvas(), {0, 0, bitmap.Width(), bitmap.Height()});
}

/*
 * Paints a checked page's laid-out flow onto a white picture and saves it, reporting its width,
 * kept height and needed height.
 */
#include "pageshot.h"

#include <algorithm>

#include "pagecheck.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

PageShotResult PageShot(PageCheck& page, const std::filesystem::path& output) {
  TSimpleCellItem& flow = page.Flow();
  const int lastLine = page.Lines().GetLineHeight(flow.LastLine());
  // Negative values count as 0, and 5 pixels close the page: a last line of 20 with EndY 100 gives
  // 125.
  const int contentHeight = std::max(lastLine, 0) + std::max(flow.EndY(), 0) + 5;
  PageShotResult result;
  result.width = page.Width();
  result.pageHeight = std::max({contentHeight, flow.Height, 1});
  // Only the kept height is painted.
  result.height = std::min(result.pageHeight, kMaxPageShotHeight);
  TBitmap picture(result.width, result.height);
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().Color = clWhite;
  canvas.FillRect({0, 0, result.width, result.height});
  canvas.Brush().Style = bsClear;
  flow.Paint({0, result.width, 0, result.height, 0}, canvas);
  picture.SaveToFile(output);
  return result;
}

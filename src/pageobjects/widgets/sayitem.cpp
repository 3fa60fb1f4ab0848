/*
 * Paints an item by asking for its icon on every paint and drawing it at the top left. The name is
 * wrapped with FitLine into the width left beside the icon. Bounds then records the area the item
 * used.
 */
#include "pageobjects/widgets/sayitem.h"

#include <algorithm>

#include "base/textcutters.h"
#include "pageobjects/widgets/captionlines.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr int kIconGap = 3;

}  // namespace

void TSayItem::PaintAt(int X, int Y, TCanvas& Canvas, int Width) {
  std::unique_ptr<TBitmap> icon;
  if (IconMode == imAsk && OnImageRequest && !IconName.empty()) OnImageRequest(IconName, icon);
  int textX = X, textWidth = Width, iconHeight = 0;
  if (icon) {
    Canvas.Draw(X, Y, *icon);
    textX += icon->Width() + kIconGap;
    textWidth -= icon->Width() + kIconGap;
    iconHeight = icon->Height();
  }
  int y = Y;
  std::string_view rest = Name;
  while (!rest.empty()) {
    const std::string line = FitLine(Canvas, textWidth, rest, CutTokenOfView);
    Canvas.TextOut(textX, y, line);
    // Each line advances by at least the icon height plus LineGap: 14-pixel text beside a 20-pixel
    // icon moves 23 pixels.
    y += std::max(Canvas.TextHeight(line), iconHeight) + LineGap;
  }
  Bounds = {X, Y, X + Width - 1, y};
}

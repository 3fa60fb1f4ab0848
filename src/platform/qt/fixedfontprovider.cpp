/*
 * A font provider that draws no glyphs: each character is a filled box, 6 pixels wide below 0x80
 * and 12 wide otherwise, on a 12-pixel line. Measure and Draw both walk the text through
 * forEachCell, so the widths they use always agree. Draw fills each cell inset by one pixel on
 * every side, with a one-pixel bar for underline and strike-out. FixedFontProvider hands out one
 * shared instance.
 */
#include <QRect>

#include "platform/fontprovider.h"
#include "platform/qt/qtgraphics.h"

namespace {

constexpr int kNarrow = 6;
constexpr int kWide = 12;
constexpr int kHeight = 12;

bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

template <typename Each>
void forEachCell(std::u16string_view text, Each each) {
  int x = 0;
  for (char16_t c : text) {
    // As an example, "ab" followed by a surrogate pair gives cells at 0, 6 and 12, a width of 6 +
    // 6 + 12 = 24.
    if (isLowSurrogate(c)) continue;  // the pair is one character
    int w = c < 0x80 ? kNarrow : kWide;
    each(x, w);
    x += w;
  }
}

class FixedProvider : public FontProvider {
public:
  TSize Measure(const TFont&, std::u16string_view text) const override {
    int width = 0;
    forEachCell(text, [&](int, int w) { width += w; });
    return {width, kHeight};
  }

  void Draw(QPainter& painter, const TFont& font, int x, int y, std::u16string_view text) const override {
    QColor colour = ToQColor(font.Color);
    forEachCell(text, [&](int cx, int w) {
      painter.fillRect(QRect(x + cx + 1, y + 1, w - 2, kHeight - 2), colour);
      if (font.Has(fsUnderline)) painter.fillRect(QRect(x + cx, y + kHeight - 1, w, 1), colour);
      if (font.Has(fsStrikeOut)) painter.fillRect(QRect(x + cx, y + kHeight / 2, w, 1), colour);
    });
  }
};

}  // namespace

const FontProvider& FixedFontProvider() {
  static const FixedProvider provider;
  return provider;
}

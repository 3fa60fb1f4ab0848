// Text drawn through the installed fonts, shaped once and kept, gives the
// very pixels Qt gives drawing the same text at its font's baseline.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <string>

#include "base/gbk.h"
#include "platform/font.h"
#include "platform/fontprovider.h"
#include "platform/qt/qtgraphics.h"

namespace {

QImage Blank(double ratio) {
  QImage image(static_cast<int>(220 * ratio), static_cast<int>(60 * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  return image;
}

}  // namespace

TEST(TextDrawing, KeptShapesGiveQtsOwnPixels) {
  struct Case {
    const char* name;  // GBK
    int size;
    int style;
    std::string text;  // GBK
  };
  const Case cases[] = {
      {"\xCB\xCE\xCC\xE5", 9, 0, "\xD6\xD0\xCE\xC4\xA3\xAC\xCE\xA7\xC6\xE5"},  // 宋体: 中文，围棋
      {"Times New Roman", 12, 0, "Go \xCE\xA7\xC6\xE5 board"},                 // a Latin face falls back
      {"Arial", 10, fsUnderline, "Black to play \xD6\xD0"},
      {"\xBA\xDA\xCC\xE5", 20, fsBold | fsItalic | fsStrikeOut, "\xC6\xE5 A1 \xC6\xE5"},  // 黑体
      {"Courier New", 7, fsUnderline | fsBold, "tabs\tand  spaces "},
      {"Arial", 14, 0, ""},
      {"\xBA\xDA\xCC\xE5", 20, fsBold | fsItalic, "\xC6\xE5 A2 \xC6\xE5"},
      {"Arial", 9, 0, "one\ntwo\rthree"},
      {"Arial", 9, 0, "one\xA1\xAA two"},
  };
  for (double ratio : {1.0, 2.0})
    for (const Case& c : cases) {
      TFont font;
      font.Name = c.name;
      font.Size = c.size;
      font.Style = c.style;
      font.Color = clNavy;
      const std::u16string text = gbk::toUtf16(c.text);
      QImage expected = Blank(ratio);
      {
        QPainter p(&expected);
        const QFont qfont = ToQFont(font);
        p.setFont(qfont);
        p.setPen(ToQColor(font.Color));
        p.drawText(3, 5 + QFontMetrics(qfont).ascent(), ToQString(text));
      }
      // The first draw is Qt's, the second shapes the text to keep it, the
      // third draws the kept shapes.
      for (int round = 0; round < 3; ++round) {
        QImage drawn = Blank(ratio);
        {
          QPainter p(&drawn);
          InstalledFontProvider().Draw(p, font, 3, 5, text);
        }
        EXPECT_TRUE(drawn == expected) << c.text << " ratio " << ratio << " round " << round;
      }
    }
}

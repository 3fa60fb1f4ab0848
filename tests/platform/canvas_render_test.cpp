// Chinese text drawn with the installed fonts, written to a PNG file and
// read back.
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

const char* const kZhong = "\xD6\xD0";  // 中
const char* const kWen = "\xCE\xC4";    // 文

struct Ink {
  int count = 0;
  TRect box{1 << 20, 1 << 20, -1, -1};
};

Ink DarkPixels(const TBitmap& b) {
  Ink ink;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      TColor c = b.Pixel(x, y);
      if (GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128) {
        ++ink.count;
        ink.box = {std::min(ink.box.Left, x), std::min(ink.box.Top, y), std::max(ink.box.Right, x + 1),
                   std::max(ink.box.Bottom, y + 1)};
      }
    }
  return ink;
}

std::unique_ptr<TBitmap> Written(const std::string& text) {
  auto b = FilledBitmap(64, 28, clWhite);
  TCanvas& c = b->Canvas();
  c.SetFontProvider(InstalledFontProvider());
  c.Font().Name = "\xCB\xCE\xCC\xE5";  // 宋体
  c.Font().Size = 14;
  c.Font().Color = clBlack;
  c.Brush().Style = bsClear;
  c.TextOut(4, 3, text);
  return b;
}

}  // namespace

TEST(CanvasRender, ChineseTextRoundTripsThroughPng) {
  auto picture = Written(std::string(kZhong) + kWen);
  TCanvas& c = picture->Canvas();
  TSize cell = c.TextExtent(std::string(kZhong) + kWen);

  Ink ink = DarkPixels(*picture);
  EXPECT_GT(ink.count, 30);
  // All ink lies in the text cell at (4, 3), and both characters have some.
  EXPECT_GE(ink.box.Left, 4);
  EXPECT_GE(ink.box.Top, 3);
  EXPECT_LE(ink.box.Right, 4 + cell.cx);
  EXPECT_LE(ink.box.Bottom, 3 + cell.cy);
  EXPECT_LT(ink.box.Left, 4 + cell.cx / 2);
  EXPECT_GT(ink.box.Right, 4 + cell.cx / 2);

  TempFolder folder;
  picture->SaveToFile(folder.path() / "text.png");
  TBitmap loaded;
  loaded.LoadFromFile(folder.path() / "text.png");
  EXPECT_TRUE(SamePixels(loaded, *picture));
}

TEST(CanvasRender, ChineseCharactersHaveTheirOwnGlyphs) {
  // Missing glyphs would all be the same box.
  auto zhong = Written(kZhong);
  auto wen = Written(kWen);
  EXPECT_GT(DarkPixels(*zhong).count, 10);
  EXPECT_FALSE(SamePixels(*zhong, *wen));
}

/*
 * Measures and draws text that holds double-byte pairs and "\n&#code;" marks. With the
 * fixed-metrics provider a narrow character takes 6 pixels, and a double-byte pair or a mark for a
 * wide code takes 12. Drawing lays the pieces side by side.
 */
#include "markup/layout/widetext.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

TEST(WideText, MeasuresRunsAndMarkedCharacters) {
  TBitmap b(1, 1);
  b.Canvas().SetFontProvider(FixedFontProvider());
  struct Case {
    const char* text;
    int width;
  };
  // Traces: "a\n&#20013;b" is 6 + 12 + 6 = 24. A mark without its semicolon still counts, 6 + 12 =
  // 18. A newline with no mark after it measures as a narrow character, 3 × 6 = 18.
  for (const Case& c : {Case{"", 0},
                        {"ab", 12},
                        {"\n&#20013;", 12},
                        {"a\n&#20013;b", 24},
                        {"\n&#$4E2D;", 12},
                        {"\n&#65;\n&#66;", 12},
                        {"\n&#128512;", 12},
                        {"\n&#-5;", 12},
                        {"x\n&#20013", 18},
                        {"\xD6\xD0\n&#20013;", 24},
                        {"a\nb", 18}}) {
    EXPECT_EQ(MeasureWideText(c.text, b.Canvas()), c.width) << c.text;
  }
}

TEST(WideText, ACodeThatIsNoNumberIsAConversionError) {
  TBitmap b(4, 4);
  // A mark whose code has no digit throws EConvertError from both measuring and drawing, while a
  // negative code such as -5 still measures.
  for (const char* bad : {"\n&#$;", "\n&#x;", "a\n&#;b"}) {
    EXPECT_THROW(MeasureWideText(bad, b.Canvas()), EConvertError) << bad;
    EXPECT_THROW(DrawWideText(bad, b.Canvas(), 0, 0), EConvertError) << bad;
  }
}

TEST(WideText, OneMarkMeasuresAsItsCharacterInTheInstalledFont) {
  TBitmap b(1, 1);
  b.Canvas().SetFontProvider(InstalledFontProvider());
  b.Canvas().Font().Name = "\xCB\xCE\xCC\xE5";
  int width = MeasureWideText("\n&#20013;", b.Canvas());
  EXPECT_GT(width, 0);
  EXPECT_EQ(width, b.Canvas().TextExtentW(u"\u4E2D").cx);
}

TEST(WideText, DrawsThePiecesSideBySide) {
  auto b = FilledBitmap(26, 12, clWhite);
  TCanvas& c = b->Canvas();
  c.SetFontProvider(FixedFontProvider());
  c.Brush().Style = bsClear;
  DrawWideText("a\n&#20013;b", c, 1, 0);
  // Cells: "a" 1..6, the wide character 7..18, "b" 19..24; glyphs inset.
  EXPECT_EQ(InkRows(*b, clBlack)[5], "..####..##########..####..");
}

// A word of a million characters is measured and drawn in pieces, never cut
// inside a double-byte character, and drawing stops where the clip ends.
TEST(WideText, HugeRunsGoInPiecesCutBetweenCharacters) {
  auto b = FilledBitmap(40, 12, clWhite);
  TCanvas& c = b->Canvas();
  c.SetFontProvider(FixedFontProvider());
  c.Brush().Style = bsClear;
  std::string word = "a";
  while (word.size() < 1'000'000) word += "\xD6\xD0";  // 中 from an odd byte on
  // The loop stops at 1,000,001 bytes: 500,000 pairs after the odd "a", so 6 + 12 × 500,000.
  const int width = 6 + 12 * static_cast<int>((word.size() - 1) / 2);
  EXPECT_EQ(MeasureWideText(word, c), width);
  // The returned value passes the 40-pixel width, yet row 5 shows the narrow cell and then only
  // whole wide cells up to the edge.
  EXPECT_GT(DrawWideText(word, c, 0, 0), 40);
  EXPECT_EQ(InkRows(*b, clBlack)[5], ".####..##########..##########..#########");
}

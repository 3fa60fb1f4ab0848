/*
 * Tests fonts and the providers that measure and draw text on a canvas. It covers point sizes
 * turned into pixels, style bits, face names mapped to installed families, a fixed provider with
 * exact metrics, the installed-font provider, and choosing the provider through a scoped service.
 */
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/fontprovider.h"
#include "platform/fonttable.h"
#include "support/pixels.h"

namespace {
const char* const kZhongWen = "\xD6\xD0\xCE\xC4";  // 中文
}

TEST(Font, PointsBecomePixelsAt96Dpi) {
  struct Case {
    int points, pixels;
  };
  // Pixels are points × 96 / 72, rounded: 8 gives 10.67, so 11, and 10 gives 13.33, so 13. Zero
  // still gives 1, a negative size counts by its magnitude, and huge sizes, even the lowest int,
  // stop at 2048.
  for (const Case& c : {Case{8, 11},
                        {9, 12},
                        {10, 13},
                        {12, 16},
                        {72, 96},
                        {0, 1},
                        {-9, 12},
                        {100000, 2048},
                        {-2147483647 - 1, 2048}}) {
    TFont f;
    f.Size = c.points;
    EXPECT_EQ(f.PixelSize(), c.pixels) << c.points;
  }
}

TEST(Font, StyleBits) {
  TFont f;
  f.Set(fsBold, true);
  f.Set(fsUnderline, true);
  // Style holds the flags as OR'ed bits, here bold's and underline's together.
  EXPECT_EQ(f.Style, 2 | 8);
  f.Set(fsBold, false);
  EXPECT_FALSE(f.Has(fsBold));
  EXPECT_TRUE(f.Has(fsUnderline));
}

TEST(Font, TableMapsThePagesFacesToInstalledFamilies) {
  struct Case {
    const char* face;
    const char* family;
  };
  // Matching ignores case, and a face with no entry comes back unchanged as its own family.
  for (const Case& c : {Case{"\xCB\xCE\xCC\xE5", "WenQuanYi Zen Hei"},
                        {"simsun", "WenQuanYi Zen Hei"},
                        {"\xBA\xDA\xCC\xE5", "WenQuanYi Micro Hei"},
                        {"\xBF\xAC\xCC\xE5_GB2312", "WenQuanYi Zen Hei"},
                        {"\xB7\xC2\xCB\xCE", "WenQuanYi Zen Hei"},
                        {"Times New Roma", "DejaVu Serif"},
                        {"TIMES NEW ROMAN", "DejaVu Serif"},
                        {"Arial", "DejaVu Sans"},
                        {"Sylfaen", "DejaVu Serif"},
                        {"Unknown Face", "Unknown Face"}}) {
    EXPECT_EQ(FontFamilyFor(c.face), c.family) << c.face;
  }
}

TEST(FontProvider, FixedMetricsAreExactWhateverTheFont) {
  TBitmap b(1, 1);
  TCanvas& c = b.Canvas();
  c.SetFontProvider(FixedFontProvider());
  for (int size : {6, 9, 30}) {
    c.Font().Size = size;
    EXPECT_EQ(c.TextExtent(""), (TSize{0, 12}));
    // Each single-byte character is 6 pixels wide and each double-byte one 12, at any size. "Ab c"
    // is 4 × 6, the four-byte string is two characters of 12, and "a" plus one of them is 6 + 12.
    EXPECT_EQ(c.TextWidth("Ab c"), 24);
    EXPECT_EQ(c.TextWidth(kZhongWen), 24);
    EXPECT_EQ(c.TextWidth("a\xD6\xD0"), 18);
    EXPECT_EQ(c.TextHeight(kZhongWen), 12);
    // A prefix that ends on a lone lead byte measures as one character.
    EXPECT_EQ(c.TextWidth("a\xD6"), 18);
    // A UTF-16 character measures 12 × 12 even when it takes a surrogate pair.
    EXPECT_EQ(c.TextExtentW(u"\u4E2D"), (TSize{12, 12}));
    EXPECT_EQ(c.TextExtentW(u"\U0001F600"), (TSize{12, 12}));
  }
}

TEST(FontProvider, InstalledFontsMeasureChineseText) {
  TBitmap b(1, 1);
  TCanvas& c = b.Canvas();
  c.SetFontProvider(InstalledFontProvider());
  c.Font().Name = "\xCB\xCE\xCC\xE5";  // 宋体
  c.Font().Size = 9;
  int small = c.TextWidth(kZhongWen);
  EXPECT_GT(small, 0);
  EXPECT_GE(c.TextHeight(kZhongWen), 12);
  // The same text in UTF-16 measures as wide as its byte-coded form.
  EXPECT_EQ(c.TextExtentW(u"\u4E2D\u6587").cx, small);
  c.Font().Size = 20;
  EXPECT_GT(c.TextWidth(kZhongWen), small);
  // A Latin face still measures Chinese text through the fallback family.
  c.Font().Name = "Times New Roma";
  EXPECT_GT(c.TextWidth(kZhongWen), 0);
  EXPECT_GT(c.TextWidth("Hello"), c.TextWidth("Hi"));
  c.Font().Set(fsBold, true);
  EXPECT_GT(c.TextWidth("Hello"), 0);
}

TEST(FontProvider, ScopedProviderChoosesForNewCanvases) {
  {
    // Canvases made while the fixed provider is installed take it, so "abc" measures 3 × 6 = 18.
    ScopedService<const FontProvider> fixed(FixedFontProvider());
    TBitmap b(1, 1);
    EXPECT_EQ(&b.Canvas().GetFontProvider(), &FixedFontProvider());
    EXPECT_EQ(b.Canvas().TextWidth("abc"), 18);
  }
  TBitmap b(1, 1);
  // Outside the scope, new canvases take the installed-font provider.
  EXPECT_EQ(&b.Canvas().GetFontProvider(), &InstalledFontProvider());
}

TEST(FontProvider, FixedGlyphsAreInsetBoxesWithTheirDecorations) {
  auto b = FilledBitmap(14, 12, clWhite);
  TCanvas& c = b->Canvas();
  c.SetFontProvider(FixedFontProvider());
  c.Brush().Style = bsClear;
  c.Font().Color = clRed;
  c.Font().Set(fsUnderline, true);
  c.TextOut(1, 0, "a");
  c.TextOutW(7, 0, u"b");
  auto rows = InkRows(*b, clRed);
  // Each glyph is a box inset by one pixel in its 6-pixel cell. "a" at x 1 fills columns 2–5 and
  // "b" at x 7 fills 8–11. Row 0 stays blank, and the underline on row 11 runs across both cells
  // from column 1 to 12.
  EXPECT_EQ(rows[0], "..............");
  EXPECT_EQ(rows[5], "..####..####..");
  EXPECT_EQ(rows[11], ".############.");
}

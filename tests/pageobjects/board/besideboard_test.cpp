#include "pageobjects/board/besideboard.h"

#include <gtest/gtest.h>

#include "markup/layout/simplecellitem.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

namespace {

// The black pixels of a row.
std::string InkOfRow(const TBitmap& bitmap, int y) { return InkRows(bitmap, clBlack)[static_cast<std::size_t>(y)]; }

}  // namespace

// The bitmap waits until the pane is shown: a pane never shown holds no
// pixels.
TEST(CommentPane, MakesItsBitmapWhenShownOnceBothSizesArePositive) {
  TBesideBoard pane;
  int changes = 0;
  pane.OnChange = [&] { ++changes; };
  pane.SetHeight(100);
  EXPECT_EQ(pane.Bitmap(), nullptr);
  pane.SetText("nothing yet");
  pane.Clear();
  EXPECT_EQ(changes, 0);
  pane.SetWidth(180);
  EXPECT_EQ(pane.Bitmap(), nullptr);
  TBitmap page(200, 120);
  pane.PaintTo(0, 0, page.Canvas());
  ASSERT_NE(pane.Bitmap(), nullptr);
  EXPECT_EQ(pane.Bitmap()->Width(), 180);
  EXPECT_EQ(pane.Bitmap()->Height(), 100);
}

TEST(CommentPane, LaysTextOutWithItsOwnMarginsAndIndents) {
  ScopedService<const FontProvider> fixed(FixedFontProvider());
  TBesideBoard pane;
  pane.SetWidth(180);
  pane.SetHeight(100);
  int changes = 0;
  pane.OnChange = [&] { ++changes; };
  pane.SetText("ab");
  const TSimpleCellItem& cell = *pane.TextCell();
  EXPECT_EQ(cell.MarginLeft, 9);
  EXPECT_EQ(cell.MarginRight, 18);
  EXPECT_EQ(cell.Top, 15);
  EXPECT_EQ(cell.TextIndent, 20);
  EXPECT_EQ(cell.FontName, "Times New Roma");
  EXPECT_EQ(cell.FontSize, 12);
  pane.Clear();
  EXPECT_EQ(pane.TextCell()->TextIndent, 10);
  EXPECT_TRUE(pane.TextCell()->Blocks().empty());
  EXPECT_EQ(changes, 2);
}

TEST(CommentPane, ShowsItsFrameBeforeAndWithAText) {
  ScopedService<const FontProvider> fixed(FixedFontProvider());
  TBesideBoard pane;
  pane.SetLeft(10);
  pane.SetTop(5);
  pane.SetWidth(100);
  pane.SetHeight(60);
  TBitmap page(140, 80);
  const auto blank = FilledBitmap(140, 80, clWhite);
  page.Canvas().Draw(0, 0, *blank);
  // A pane that never had a comment (a free board before its first move)
  // still shows where comments will go.
  pane.PaintTo(20, 0, page.Canvas());
  EXPECT_EQ(page.Pixel(30, 5), clBlack);
  EXPECT_EQ(page.Pixel(129, 64), clBlack);
  EXPECT_EQ(page.Pixel(60, 30), clWhite);
  page.Canvas().Draw(0, 0, *blank);

  pane.SetText("ab");
  pane.PaintTo(20, 0, page.Canvas());
  // The frame: the pane's top row in black from x 30.
  EXPECT_EQ(page.Pixel(30, 5), clBlack);
  EXPECT_EQ(page.Pixel(129, 5), clBlack);
  EXPECT_EQ(page.Pixel(29, 5), clWhite);
  // The first character (a box inset by one pixel) at the left margin (5)
  // plus the indent (20), on the first line below the text top (15).
  const std::string inside = InkOfRow(page, 5 + 15 + 1).substr(31, 98);
  EXPECT_EQ(inside.find('#'), static_cast<std::size_t>(5 + 20));
  EXPECT_EQ(InkOfRow(page, 5 + 15).substr(31, 98), std::string(98, '.'));
}

TEST(CommentPane, KeepsPaintingAfterItsSizeChanged) {
  TBesideBoard pane;
  pane.SetWidth(100);
  pane.SetHeight(60);
  pane.SetText("<b>comment</b> with <a href=\"RUN://go()\">a link</a>");
  pane.SetWidth(150);
  TBitmap page(200, 80);
  pane.PaintTo(0, 0, page.Canvas());
  EXPECT_EQ(pane.Bitmap()->Width(), 150);
  EXPECT_EQ(page.Pixel(149, 0), clBlack);
}

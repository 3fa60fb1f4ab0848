// The caption box: its picture, the centred caption, and when it redraws.
#include "viewer/objects/defineditem.h"

#include <gtest/gtest.h>

#include "base/service.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"

namespace {

class DefinedItemTest : public ::testing::Test {
protected:
  // A page canvas that shows whether the box was drawn on it.
  bool DrawnOnPage() const { return page.Pixel(item.Left, item.Top) != clGreen; }
  void ClearPage() {
    page.Canvas().Brush().Color = clGreen;
    page.Canvas().FillRect({0, 0, 200, 200});
  }

  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  TBitmap page{200, 200};
  TDefinedItem item;
};

}  // namespace

TEST_F(DefinedItemTest, ACaptionWiderThanTheBoxStartsLeftOfIt) {
  const std::string caption = "A caption wider";
  TBitmap probe(10, 10);
  probe.Canvas().Font().Name = item.FontName;
  probe.Canvas().Font().Size = item.FontSize;
  const TSize extent = probe.Canvas().TextExtent(caption);
  const int width = extent.cx - 20, height = extent.cy + 10;
  item.SetWidth(width);
  item.SetHeight(height);
  item.LineColor = clBlack;
  item.SetCaption(caption);
  ASSERT_NE(item.Bitmap(), nullptr);

  TBitmap expected(width, height);
  TCanvas& c = expected.Canvas();
  c.Brush().Color = clWhite;
  c.Pen().Color = clBlack;
  c.Rectangle(0, 0, width - 1, height - 1);
  c.Font().Name = item.FontName;
  c.Font().Size = item.FontSize;
  c.Font().Color = clBlack;
  c.TextOut(-10, 5, caption);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ASSERT_EQ(item.Bitmap()->Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
}

TEST_F(DefinedItemTest, OnlyANewHeightOrCaptionRedraws) {
  item.Left = 10;
  item.Top = 40;
  int offset = 30;
  item.OnGetScrollOffset = [&](int& o) { o = offset; };
  ClearPage();
  item.SetCanvas(&page.Canvas());
  item.SetWidth(50);
  item.SetHeight(20);
  EXPECT_TRUE(page.Pixel(10, 10) != clGreen);  // at Top less the scroll offset
  ClearPage();
  offset = 0;
  item.SetHeight(20);
  item.SetWidth(80);
  item.SetCaption("");
  EXPECT_FALSE(DrawnOnPage());
  EXPECT_EQ(item.Bitmap()->Width(), 50);
  item.SetCaption("x");
  EXPECT_TRUE(DrawnOnPage());
  ClearPage();
  item.SetHeight(25);
  EXPECT_TRUE(DrawnOnPage());
  EXPECT_EQ(item.Bitmap()->Height(), 20);
}

TEST_F(DefinedItemTest, PaintingCopiesThePictureWhenTheBoxMeetsTheBand) {
  item.Left = 10;
  item.Top = 100;
  item.SetWidth(20);
  item.SetHeight(10);
  // The band runs from 50 to 90 on the page canvas.
  struct Case {
    int scroll;
    bool drawn;
  } cases[] = {
      {10, true},   // its top on the band's lower edge
      {9, false},   //
      {60, true},   // its bottom on the band's top
      {61, false},  //
  };
  item.Redraw();
  for (const Case& c : cases) {
    ClearPage();
    item.PaintTo(0, 200, 50, 40, c.scroll, page.Canvas());
    bool drawn = false;
    for (int y = 0; y < 200; ++y) drawn = drawn || page.Pixel(15, y) != clGreen;
    EXPECT_EQ(drawn, c.drawn) << c.scroll;
  }
}

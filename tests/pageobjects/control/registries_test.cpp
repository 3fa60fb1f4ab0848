// The self-drawn control's registries of named bitmaps and memos.
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "markup/layout/simplecellitem.h"
#include "pageobjects/control/bitmaplist.h"
#include "pageobjects/control/memolist.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"
#include "script/values/textbudget.h"
#include "support/pixels.h"

namespace {

std::unique_ptr<TSingleBitMap> Picture(const std::string& name, TColor colour, int width = 4, int height = 2) {
  auto entry = std::make_unique<TSingleBitMap>();
  entry->Name = name;
  entry->Bitmap = FilledBitmap(width, height, colour);
  return entry;
}

}  // namespace

TEST(BitmapRegistry, KeepsNamesInTwoCasesAndFindsTheFirst) {
  TBitMapList bitmaps;
  TBitmap target(4, 2);
  EXPECT_FALSE(bitmaps.DrawBitmap("logo", 0, 0, target.Canvas())) << "empty registry";
  EXPECT_TRUE(bitmaps.AddBitmap(Picture("Logo", clRed)));
  EXPECT_TRUE(bitmaps.AddBitmap(Picture("LOGO", clBlue)));
  EXPECT_FALSE(bitmaps.AddBitmap(Picture("Logo", clLime)));
  EXPECT_EQ(bitmaps.Count(), 2);
  EXPECT_TRUE(bitmaps.DrawBitmap("logo", 0, 0, target.Canvas()));
  EXPECT_EQ(target.Pixel(3, 1), clRed);
  EXPECT_FALSE(bitmaps.DrawBitmap("other", 0, 0, target.Canvas()));
  EXPECT_FALSE(bitmaps.SetTransparent("other"));
}

TEST(BitmapRegistry, StretchesOnlyToANewSize) {
  TBitMapList bitmaps;
  bitmaps.AddBitmap(Picture("a", clRed));
  bitmaps.SetTransparent("A");
  const TBitmap* before = bitmaps.FindBitmap("a")->Bitmap.get();
  EXPECT_TRUE(bitmaps.StretchTo("a", 4, 2));
  EXPECT_EQ(bitmaps.FindBitmap("a")->Bitmap.get(), before);
  EXPECT_TRUE(before->Transparent());

  EXPECT_TRUE(bitmaps.StretchTo("a", 8, 3));
  const TBitmap& after = *bitmaps.FindBitmap("a")->Bitmap;
  EXPECT_EQ(after.Width(), 8);
  EXPECT_EQ(after.Height(), 3);
  EXPECT_EQ(after.Pixel(7, 2), clRed) << "the transparent colour is kept as a pixel";
  EXPECT_FALSE(after.Transparent());
  EXPECT_FALSE(bitmaps.StretchTo("b", 8, 3));
}

TEST(BitmapRegistry, TwoPictureTransitionsNeedTwoDifferentBitmaps) {
  struct Case {
    std::vector<std::string> names;
    std::string first, second;
    bool draws;
  };
  const Case cases[] = {
      {{"a"}, "a", "a", false},     {{"a", "A"}, "a", "A", false}, {{"a", "b"}, "a", "c", false},
      {{"a", "b"}, "A", "B", true}, {{"b", "a"}, "a", "b", true},
  };
  for (const Case& c : cases) {
    TBitMapList bitmaps;
    for (const std::string& name : c.names) bitmaps.AddBitmap(Picture(name, name == "a" ? clRed : clBlue));
    for (bool blend : {true, false}) {
      TBitmap target(4, 2);
      const bool drew = blend ? bitmaps.BlendDraw(c.first, c.second, 100, 0, 0, target.Canvas())
                              : bitmaps.SlideDraw(c.first, c.second, 0, 1, 0, 0, target.Canvas());
      EXPECT_EQ(drew, c.draws) << c.first << "/" << c.second << " blend " << blend;
      // A full blend shows the second picture; a slide at 0 % the first.
      if (drew) {
        EXPECT_EQ(target.Pixel(0, 0), blend ? clBlue : clRed) << c.first << " blend " << blend;
      }
    }
  }
}

TEST(BitmapRegistry, FadesCarryTheTransparencyFlag) {
  TBitMapList bitmaps;
  auto corner = Picture("a", clRed);
  corner->Bitmap->Canvas().Brush().Color = clBlue;
  corner->Bitmap->Canvas().FillRect(TRect{0, 0, 2, 2});
  bitmaps.AddBitmap(std::move(corner));
  bitmaps.SetTransparent("a");
  TBitmap target(4, 2);
  target.Canvas().Brush().Color = clLime;
  target.Canvas().FillRect(TRect{0, 0, 4, 2});
  // The scratch's bottom-left pixel (faded blue) stays out; faded red shows.
  EXPECT_TRUE(bitmaps.FadeOutDraw("a", clBlack, 0, 0, 0, target.Canvas()));
  EXPECT_EQ(target.Pixel(0, 0), clLime);
  EXPECT_EQ(target.Pixel(3, 0), clRed);
  // At 0 % the scratch is all black, its transparent colour: nothing shows.
  EXPECT_TRUE(bitmaps.FadeInDraw("a", clBlack, 0, 0, 0, target.Canvas()));
  EXPECT_EQ(target.Pixel(3, 0), clRed);
  EXPECT_TRUE(bitmaps.FadeInDraw("a", clBlack, 100, 0, 0, target.Canvas()));
  EXPECT_EQ(target.Pixel(0, 0), clLime);
  EXPECT_FALSE(bitmaps.FadeInDraw("b", clBlack, 0, 0, 0, target.Canvas()));
}

TEST(BitmapRegistry, WritesTextOnTheBitmapInTheGivenColour) {
  ScopedService<const FontProvider> fixed(FixedFontProvider());
  TBitMapList bitmaps;
  bitmaps.AddBitmap(Picture("a", clWhite, 40, 20));
  EXPECT_TRUE(bitmaps.TextOutTo("A", 0, 0, 10, "#0000FF", "Times New Roma", "ab"));
  const TBitmap& picture = *bitmaps.FindBitmap("a")->Bitmap;
  EXPECT_EQ(picture.Canvas().Font().Color, clRed);
  EXPECT_NE(InkRows(picture, clRed)[5].find('#'), std::string::npos);
  EXPECT_EQ(picture.Pixel(39, 19), clWhite) << "the brush is clear";
  // A size of 0, one pixel high, keeps the size the bitmap's text has.
  EXPECT_TRUE(bitmaps.TextOutTo("a", 0, 0, 0, "#0000FF", "Times New Roma", "ab"));
  EXPECT_EQ(picture.Canvas().Font().Size, 10);
  EXPECT_THROW(bitmaps.TextOutTo("a", 0, 0, 10, "nocolour", "Times New Roma", "ab"), EConvertError);
  EXPECT_FALSE(bitmaps.TextOutTo("b", 0, 0, 10, "", "Times New Roma", "ab"));
}

TEST(MemoRegistry, KeepsNamesInTwoCasesAndWritesTheFirst) {
  ScopedService<const FontProvider> fixed(FixedFontProvider());
  TMemoList memos;
  TBitmap target(120, 80);
  EXPECT_FALSE(memos.PaintMemo("note", 0, target.Canvas())) << "empty registry";
  for (const char* name : {"Note", "NOTE"}) {
    auto memo = std::make_unique<TSingleMemo>();
    memo->Name = name;
    memo->SetBounds(5, 6, 100, 60);
    EXPECT_TRUE(memos.AddMemo(std::move(memo)));
  }
  auto twin = std::make_unique<TSingleMemo>();
  twin->Name = "Note";
  EXPECT_FALSE(memos.AddMemo(std::move(twin)));

  EXPECT_TRUE(memos.SetMemoText("note", "hello"));
  EXPECT_FALSE(memos.SetMemoText("other", "hello"));
  TSingleMemo& first = *memos.FindMemo("NOTE");
  EXPECT_EQ(first.Name, "Note");
  EXPECT_EQ(first.Pane().Left(), 5);
  EXPECT_EQ(first.Pane().Top(), 6);
  EXPECT_FALSE(first.Pane().TextCell()->Blocks().empty());
  EXPECT_TRUE(memos.PaintMemo("note", 10, target.Canvas()));
  EXPECT_FALSE(memos.PaintMemo("other", 10, target.Canvas()));
  EXPECT_TRUE(memos.ClearMemo("NOTE"));
  EXPECT_TRUE(first.Pane().TextCell()->Blocks().empty());
  EXPECT_FALSE(memos.ClearMemo("other"));
}

// The registries' names, and what a memo lays out, come out of the
// scripts' text budget: past it a memo or bitmap is not added, a memo's text
// shows what was made before, and each is a script error.
TEST(Registries, NamesAndMemoTextsHoldTheirBytesInTheTextBudget) {
  ScopedService<const FontProvider> fixed(FixedFontProvider());
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  {
    TMemoList memos;
    TBitMapList bitmaps;
    const std::string name(400 << 10, 'n');
    auto memo = [](const std::string& name) {
      auto made = std::make_unique<TSingleMemo>();
      made->Name = name;
      made->SetBounds(0, 0, 100, 60);
      return made;
    };
    EXPECT_TRUE(memos.AddMemo(memo(name + "1")));
    EXPECT_TRUE(bitmaps.AddBitmap(Picture(name + "2", clRed)));
    EXPECT_THROW(bitmaps.AddBitmap(Picture(name + "3", clRed)), EConvertError);
    EXPECT_THROW(memos.AddMemo(memo(name + "4")), EConvertError);
    EXPECT_EQ(memos.Count(), 1);
    EXPECT_EQ(bitmaps.Count(), 1);
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "<B>x</B> ";
    EXPECT_THROW(memos.SetMemoText(name + "1", text), EConvertError);
    EXPECT_FALSE(memos.FindMemo(name + "1")->Pane().TextCell()->Blocks().empty()) << "shows what was made";
    EXPECT_LE(budget.Held(), budget.Limit());
    memos.Clear();
    bitmaps.Clear();
    EXPECT_EQ(budget.Held(), 0);
  }
}

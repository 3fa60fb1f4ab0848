// The collapsible item groups and their stack: group list texts, layout with
// the fixed-metrics fonts (12 pixels a line), hot items, clicks, icons,
// replacement texts and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sysutils.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/cursor.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakecursor.h"
#include "platform/fontprovider.h"

namespace {

class ItemGroups : public ::testing::Test {
protected:
  ItemGroups() {
    stack.OnSendOut = [this](std::string& text) { sent.push_back(text); };
    stack.OnChange = [this] { ++changes; };
    stack.SetWidth(200);
    stack.SetHeight(400);
  }

  ScopedService<const FontProvider> fixed{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  RecordingCursor cursor;
  ScopedService<CursorService> useCursor{cursor};
  TVerticalListContainer stack;
  std::vector<std::string> sent;
  int changes = 0;
};

}  // namespace

TEST_F(ItemGroups, OneGroupWithTwoItemsIsExpandedSilverAndStacked) {
  stack.LoadSpec("CAPTION:Tools;NAME:Open;CLICK:RUN?//Open();ICON:NULL;ICON:NULL;NAME:Save;CLICK:NULL;");
  ASSERT_EQ(stack.GroupCount(), 1);
  const TSelfContainer& group = stack.Group(0);
  EXPECT_EQ(group.Caption(), "Tools");
  EXPECT_EQ(group.CaptionColor(), clSilver);
  EXPECT_TRUE(group.Expanded());
  EXPECT_EQ(group.Width(), 175);
  ASSERT_EQ(group.ItemCount(), 2);
  // 5 per cent of the width on either side; one line of 12 and a gap of 3.
  EXPECT_EQ(group.Item(0).Bounds, (TRect{5, 34, 169, 49}));
  EXPECT_EQ(group.Item(1).Bounds, (TRect{5, 55, 169, 70}));
  EXPECT_EQ(group.Item(0).ClickText, "RUN?//Open()");
  EXPECT_EQ(group.Item(1).ClickText, "");
  EXPECT_EQ(group.Height(), 76);
  EXPECT_EQ(group.Left(), 10);
  EXPECT_EQ(group.Top(), 20);
  EXPECT_EQ(stack.Bitmap().Pixel(20, 22), clSilver);  // the caption bar
  EXPECT_EQ(stack.ScrollBar(), nullptr);
}

TEST_F(ItemGroups, CollapsedGroupOpensOnItsCaptionBar) {
  stack.LoadSpec("CAPTION:A;EXTENDED:false;NAME:x;CLICK:y;ICON:NULL; | CAPTION:B;CAPTIONCOLOR:#FF0000;");
  ASSERT_EQ(stack.GroupCount(), 2);
  TSelfContainer& a = stack.Group(0);
  EXPECT_FALSE(a.Expanded());
  EXPECT_EQ(a.Height(), 28);
  EXPECT_EQ(stack.Group(1).Top(), 20 + 28 + 20);
  // A group without items is made: pages fill it later.
  EXPECT_EQ(stack.Group(1).ItemCount(), 0);
  EXPECT_EQ(stack.Group(1).CaptionColor(), clBlue);

  stack.MouseMove(0, 30, 30);  // over A's caption bar
  EXPECT_TRUE(a.BarHot());
  EXPECT_EQ(cursor.Cursor(), crHandPoint);
  changes = 0;
  stack.Click();
  EXPECT_TRUE(a.Expanded());
  EXPECT_EQ(a.Height(), 34 + 15 + 6);
  // The group grows and paints once, and so does the stack.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(stack.Group(1).Top(), 20 + 55 + 20);
}

TEST_F(ItemGroups, OnlyItemsWithAClickTextTurnHotAndSendIt) {
  stack.LoadSpec("CAPTION:A;NAME:link;CLICK:RUN?//f(1);ICON:NULL;NAME:plain;CLICK:NULL;ICON:NULL;");
  const TSelfContainer& a = stack.Group(0);
  stack.MouseMove(0, 20, 20 + 70);  // over "plain"
  EXPECT_EQ(a.HotItem(), nullptr);
  EXPECT_EQ(cursor.Cursor(), crDefault);
  stack.Click();
  EXPECT_TRUE(sent.empty());

  stack.MouseMove(0, 20, 20 + 40);  // over "link"
  EXPECT_EQ(a.HotItem(), &a.Item(0));
  EXPECT_EQ(cursor.Cursor(), crHandPoint);
  stack.Click();
  EXPECT_EQ(sent, std::vector<std::string>{"RUN?//f(1)"});  // the scene turns "?" back

  stack.MouseMove(0, 500, 500);  // out of the stack
  EXPECT_EQ(a.HotItem(), nullptr);
  EXPECT_EQ(cursor.Cursor(), crDefault);
}

TEST_F(ItemGroups, LongNamesWrapAndIconsComeByTheirPackageNames) {
  std::vector<std::string> asked;
  stack.OnImageRequest = [&](TBitmap& bitmap, const std::string& name) {
    asked.push_back(name);
    if (name == "sys01://go.bmp") bitmap.SetSize(20, 30);
  };
  // 165 pixels for the name: 27 letters a line.
  stack.LoadSpec("CAPTION:A;NAME:" + std::string(30, 'w') + ";CLICK:NULL;ICON:NULL;" +
                 "NAME:ab;ICON:sys01?//go.bmp;CLICK:NULL;NAME:cd;ICON:missing;CLICK:NULL;");
  const TSelfContainer& a = stack.Group(0);
  EXPECT_EQ(a.Item(0).Bounds.Bottom, 34 + 2 * 15);
  // The icon's height sets the line; the text starts beside the icon.
  EXPECT_EQ(a.Item(1).Bounds, (TRect{5, 70, 169, 103}));
  EXPECT_EQ(a.Item(2).Bounds.Bottom, 109 + 15);
  EXPECT_EQ(asked.front(), "sys01://go.bmp");
  EXPECT_NE(std::find(asked.begin(), asked.end(), "missing"), asked.end());
}

TEST_F(ItemGroups, ReplacementTextRebuildsAGroupInPlace) {
  stack.LoadSpec("CAPTION:A;NAME:x;CLICK:y;ICON:NULL; | CAPTION:B;");
  stack.ReplaceGroup(2, "caption=C;name=n;icon=NULL;click=NULL;");  // no such group
  stack.ReplaceGroup(1, "");
  EXPECT_EQ(stack.Group(1).Caption(), "B");

  // 详细信息, the pieces a shelf sends for its details.
  stack.ReplaceGroup(1,
                     "caption=\xCF\xEA\xCF\xB8\xD0\xC5\xCF\xA2;CAPTIONCOLOR=clRed;name=\"S two\";icon=\"NULL\";"
                     "click=\"NULL\";NAME=\"n2\";ICON=\"NULL\";CLICK=\"go\";extra=1;name=half;");
  const TSelfContainer& b = stack.Group(1);
  EXPECT_EQ(b.Caption(), "\xCF\xEA\xCF\xB8\xD0\xC5\xCF\xA2");
  EXPECT_EQ(b.CaptionColor(), clRed);
  ASSERT_EQ(b.ItemCount(), 2);  // the incomplete last triple is dropped
  EXPECT_EQ(b.Item(0).Name, "S two");
  EXPECT_EQ(b.Item(1).ClickText, "go");
  EXPECT_EQ(b.Height(), b.Item(1).Bounds.Bottom + 6);

  stack.ReplaceGroup(0, "caption=only;");
  EXPECT_EQ(stack.Group(0).ItemCount(), 0);
  EXPECT_EQ(stack.Group(0).Height(), 28);
  EXPECT_EQ(stack.Group(1).Top(), 20 + 28 + 20);
}

// How a replacement text reads: its pairs may be spaced and quoted; a key
// that is none of the three is passed over with its value; a part without a
// name ends the items; a text not led by its caption leaves the group empty
// under its old caption.
TEST_F(ItemGroups, ReplacementTextsReadTheirPairsInOrder) {
  struct Case {
    std::string text, caption;
    TColor colour;
    std::vector<std::string> names;
  } cases[] = {
      {"CAPTION = \"A B\" ; CAPTIONCOLOR=clRed name=n;click=c;icon=i", "A B", clRed, {"n"}},
      {"caption=C;name=a;click=b;icon=c;other=x;name=d;click=e;icon=f;", "C", clSilver, {"a", "d"}},
      {"caption=C;name=a;click=b;icon=c; =x name=d;click=e;icon=f;", "C", clSilver, {"a"}},
      {"caption=C;name=a;click=b;icon=c;tail", "C", clSilver, {"a"}},
      {"caption=C;captioncolor=clRed;name=\"x;y\";click=c;icon=\"open", "C", clRed, {"x y"}},
      {"name=n;caption=C;click=c;icon=i;", "Old", clSilver, {}},
  };
  for (const Case& c : cases) {
    stack.LoadSpec("CAPTION:Old;");
    const int last = stack.GroupCount() - 1;
    stack.ReplaceGroup(last, c.text);
    const TSelfContainer& group = stack.Group(last);
    EXPECT_EQ(group.Caption(), c.caption) << c.text;
    EXPECT_EQ(group.CaptionColor(), c.colour) << c.text;
    std::vector<std::string> names;
    for (int i = 0; i < group.ItemCount(); ++i) names.push_back(group.Item(i).Name);
    EXPECT_EQ(names, c.names) << c.text;
  }
}

// An unknown key loses the one pair after it; the pairs after that make
// items again.
TEST_F(ItemGroups, AnUnknownKeyLosesThePairAfterIt) {
  stack.LoadSpec("CAPTION:A;NAME:x;FOO:1;CLICK:lost;CLICK:y;ICON:NULL;NAME:z;CLICK:NULL;ICON:i;");
  const TSelfContainer& a = stack.Group(0);
  ASSERT_EQ(a.ItemCount(), 2);
  EXPECT_EQ(a.Item(0).Name, "x");
  EXPECT_EQ(a.Item(0).ClickText, "y");
  EXPECT_EQ(a.Item(1).Name, "z");
  EXPECT_EQ(a.Item(1).IconName, "i");
}

TEST_F(ItemGroups, UnreadableColourStopsTheGroupListKeepingEarlierGroups) {
  EXPECT_THROW(stack.LoadSpec("CAPTION:A; | CAPTION:B;CAPTIONCOLOR:purplish; | CAPTION:C;"), EConvertError);
  EXPECT_EQ(stack.GroupCount(), 1);
  stack.LoadSpec("NAME:x;CLICK:y;ICON:z; | CAPTION:D;");  // a group not led by its caption is skipped
  EXPECT_EQ(stack.GroupCount(), 2);
  EXPECT_THROW(stack.ReplaceGroup(1, "caption=E;captioncolor=nocolour;"), EConvertError);
  changes = 0;
  stack.Group(1).SetCaption("F");  // still wired to the stack
  EXPECT_GT(changes, 0);
}

TEST_F(ItemGroups, TallGroupsMakeRoomForTheScrollBarAndScrollWithIt) {
  stack.SetHeight(100);
  std::string spec;
  for (int g = 0; g < 3; ++g) spec += "CAPTION:G" + IntToStr(g) + ";NAME:item;CLICK:c;ICON:NULL; |";
  stack.LoadSpec(spec);
  ASSERT_NE(stack.ScrollBar(), nullptr);
  const TselfScrollBar& bar = *stack.ScrollBar();
  EXPECT_EQ(stack.Group(0).Width(), 200 - 35);
  EXPECT_EQ(bar.Left(), 200 - 16);
  EXPECT_EQ(bar.Height(), 100);
  EXPECT_EQ(stack.ContentHeight(), 3 * (55 + 20));
  EXPECT_EQ(stack.Bitmap().Pixel(200 - 8, 8), clSilver);  // the bar's first arrow

  stack.MouseMove(0, 192, 95);  // the bar's second arrow
  stack.MouseDown(mbLeft, 0, 192, 95);
  clock.Advance(80);  // the press steps after 80 ms
  stack.MouseUp(mbLeft, 0, 192, 95);
  // A line is the small step of 20: Round(20 × 68 / 225) = 6 pixels of the
  // track, Round(6 × 225 / 68) = 20 of content.
  EXPECT_EQ(stack.ScrollOffset(), 20);
  EXPECT_EQ(stack.Group(0).Top(), 20 - 20);

  stack.SetHeight(400);  // room for everything: back to the top
  EXPECT_EQ(stack.ScrollOffset(), 0);
  EXPECT_EQ(stack.Group(0).Top(), 20);
  EXPECT_EQ(stack.Group(0).Width(), 200 - 25);
}

// A click shorter than the repeat's first interval steps at once, and the
// wheel over the stack scrolls it a line a turn; the wheel beside it, or
// over a stack with nothing to scroll, is left to the page.
TEST_F(ItemGroups, AClickOnAnArrowAndTheWheelScrollTheStack) {
  stack.SetLeft(300);
  stack.SetTop(50);
  stack.SetHeight(100);
  std::string spec;
  for (int g = 0; g < 3; ++g) spec += "CAPTION:G" + IntToStr(g) + ";NAME:item;CLICK:c;ICON:NULL; |";
  stack.LoadSpec(spec);
  const int arrowX = 300 + 192, downY = 50 + 95, upY = 50 + 8;

  stack.MouseMove(0, arrowX, downY);
  stack.MouseDown(mbLeft, 0, arrowX, downY);
  stack.MouseUp(mbLeft, 0, arrowX, downY);
  stack.Click();
  EXPECT_EQ(stack.ScrollOffset(), 20);
  EXPECT_TRUE(sent.empty());

  EXPECT_TRUE(stack.MouseWheel(-120, 300 + 50, 50 + 50));  // towards the user: on
  EXPECT_EQ(stack.ScrollOffset(), 40);
  EXPECT_TRUE(stack.MouseWheel(120, 300 + 50, 50 + 50));
  stack.MouseMove(0, arrowX, upY);
  stack.Click();
  EXPECT_EQ(stack.ScrollOffset(), 0);

  EXPECT_FALSE(stack.MouseWheel(-120, 250, 50 + 50));
  stack.SetHeight(400);
  EXPECT_FALSE(stack.MouseWheel(-120, 300 + 50, 50 + 50));
  EXPECT_EQ(stack.ScrollOffset(), 0);
}

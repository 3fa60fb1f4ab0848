// The text layer: flows stacked with shared line numbers, the page height
// for scrolling, and mouse routing on the edge between two flows.
#include "viewer/page/doccontent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/service.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "markup/layout/simplecellitem.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"
#include "script/values/textbudget.h"

namespace {

class ContentTest : public ::testing::Test {
protected:
  ContentTest() {
    content.SetCanvas(&canvas.Canvas());
    content.Width = 600;
    content.OnLink = [this](std::string& msg) { messages.push_back(msg); };
  }

  bool Sent(const std::string& msg) const {
    for (const std::string& m : messages)
      if (m == msg) return true;
    return false;
  }

  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  TBitmap canvas{1, 1};
  TDOCContent content;
  std::vector<std::string> messages;
};

}  // namespace

TEST_F(ContentTest, FlowsTakeMarginsOfAThirtiethAndTheBaseFont) {
  for (int width : {600, 300, 29}) {
    content.Width = width;
    content.Replace("text");
    const TSimpleCellItem& flow = content.Items(0);
    EXPECT_EQ(flow.MarginLeft, width / 30) << width;
    EXPECT_EQ(flow.MarginRight, width / 30) << width;
    EXPECT_EQ(flow.LineHeight, 5);
    EXPECT_EQ(flow.FontName, "Times New Roma");
    EXPECT_EQ(flow.FontSize, 12);
  }
}

TEST_F(ContentTest, AReplacedPageIsEighteenLessTallThanTheSameTextAppended) {
  // The page ends in an empty line, which the allowance leaves out.
  const std::string page = "one<BR>two<BR>three<BR><BR>";
  content.Replace(page);
  int replaced = content.ContentHeight;
  TDOCContent other;
  other.SetCanvas(&canvas.Canvas());
  other.Width = 600;
  other.Append(page);
  EXPECT_EQ(other.ContentHeight, replaced + 18);
  EXPECT_GT(replaced, 0);
}

TEST_F(ContentTest, TheHeightOfAReplacedPageTakesInAllItDraws) {
  struct Case {
    const char* page;
    int bottom;  // of the last line's run or the last table
  };
  const std::vector<Case> cases = {
      {"one<BR>two<BR>three", 51},
      {"<A HREF=\"FILE://next.txt\">next</A>", 17},
      {"one<BR><TABLE WIDTH=100 BORDER=1><TR><TD WIDTH=\"50\">x<BR>y<BR>z</TD></TR></TABLE>", 68},
  };
  for (const Case& c : cases) {
    content.Replace(c.page);
    EXPECT_GE(content.ContentHeight, c.bottom) << c.page;
    content.Relayout();
    EXPECT_GE(content.ContentHeight, c.bottom) << c.page;
  }
}

TEST_F(ContentTest, AnAppendedFlowStartsBelowTheLastAndContinuesItsLines) {
  content.Replace("one<BR>two");
  content.Append("three<BR>four");
  ASSERT_EQ(content.Count(), 2);
  const TSimpleCellItem& first = content.Items(0);
  const TSimpleCellItem& second = content.Items(1);
  EXPECT_EQ(second.Top, first.EndY() + content.Lines.GetLineHeight(first.LastLine()) + 5);
  EXPECT_EQ(second.FirstLine, first.LastLine() + 1);
  EXPECT_EQ(content.LastLine, second.LastLine());
  EXPECT_EQ(content.Source, "one<BR>twothree<BR>four");
  // A new layout stacks them the same way.
  int top = second.Top;
  content.Relayout();
  EXPECT_EQ(content.Items(1).Top, top);
}

TEST_F(ContentTest, ReplacingAPageOfThreeFlowsLeavesOneFromLineOne) {
  content.Replace("a<BR>b");
  content.Append("c");
  content.Append("d");
  ASSERT_EQ(content.Count(), 3);
  content.Replace("e");
  ASSERT_EQ(content.Count(), 1);
  EXPECT_EQ(content.Items(0).FirstLine, 1);
  EXPECT_EQ(content.Source, "e");
}

TEST_F(ContentTest, APointOnTheEdgeOfTwoFlowsGoesToTheUpperOne) {
  content.Replace("<HINT CONTENT=\"upper\">x</HINT>");
  content.Append("<HINT CONTENT=\"lower\">yyyyyyyyyy</HINT>");
  const TSimpleCellItem& upper = content.Items(0);
  int edge = upper.Top + upper.Height;
  ASSERT_TRUE(content.Items(1).Holds(30, edge));

  content.MouseMove(0, 30, edge);
  EXPECT_FALSE(Sent("HINT lower"));
  content.MouseMove(0, 30, edge + 1);
  EXPECT_TRUE(Sent("HINT lower"));
}

TEST_F(ContentTest, UsedLineWidthsAddUpOverTheFlows) {
  content.Replace("abc");
  int line = 1;
  content.LineWidth(line);
  EXPECT_EQ(line, 18);
  TDOCContent empty;
  line = 7;
  empty.LineWidth(line);
  EXPECT_EQ(line, 7);
}

// The layer's mark-up and what its flows make of it come out of the
// scripts' text budget as they are made: a page of many small runs counts
// its runs, not only its text. An appended text past the budget is not
// added at all and the page stays as it was; a replaced page shows what was
// made before the budget ran out; a page that goes gives everything back.
TEST_F(ContentTest, TheTextAndItsLayoutComeOutOfTheTextBudget) {
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  auto runs = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "<B>x</B> ";
    return text;
  };
  const std::string small = runs(200);
  {
    TDOCContent page;
    page.SetCanvas(&canvas.Canvas());
    page.Width = 600;
    page.Append(small);
    EXPECT_GT(budget.Held(), static_cast<std::int64_t>(20 * small.size())) << "each run counts as it is made";
    const std::int64_t held = budget.Held();
    const int lastLine = page.LastLine;

    const std::string large = runs(5000);
    EXPECT_THROW(page.Append(large), EConvertError);
    EXPECT_EQ(page.Count(), 1);
    EXPECT_EQ(page.Source, small);
    EXPECT_EQ(page.LastLine, lastLine);
    EXPECT_EQ(budget.Held(), held);
    page.Append("<BR>after");
    ASSERT_EQ(page.Count(), 2);
    EXPECT_EQ(page.Items(1).FirstLine, lastLine + 1) << "the refused text left no lines behind";

    EXPECT_THROW(page.Replace(large), EConvertError);
    ASSERT_EQ(page.Count(), 1);
    EXPECT_FALSE(page.Items(0).Blocks().empty()) << "a page shows what was made of it";
    EXPECT_LE(budget.Held(), budget.Limit());
    page.Replace(small);
    EXPECT_EQ(budget.Held(), held);
  }
  EXPECT_EQ(budget.Held(), 0);
}

// A page grown by appended texts paints in the time of what shows: the
// flows above the band are skipped by halving and those below are not
// looked at, so that painting the end after each of many appends passes
// over neither every flow nor every line again.
// A line's used width, which centres its pieces, comes from the flows that
// hold the line, found without asking every flow of a page grown by
// appended texts; a relayout at another width gives every line its width
// again.
TEST_F(ContentTest, ALinesWidthAsksOnlyTheFlowsThatHoldIt) {
  content.Replace("<CENTER>ab</CENTER>");
  for (int i = 0; i < 400; ++i) content.Append(i % 2 ? "<CENTER>ab</CENTER>" : "<CENTER>ab cd</CENTER>");
  for (int width : {600, 300}) {
    content.Width = width;
    content.Relayout();
    ASSERT_EQ(content.Count(), 401);
    for (int i = 0; i < content.Count(); ++i) {
      const TSimpleCellItem& flow = content.Items(i);
      // Each flow holds one line of its own.
      ASSERT_EQ(flow.FirstLine, i + 1) << width;
      const std::uint64_t before = ThreadWorkCount().ItemsScanned;
      EXPECT_EQ(content.Lines.GetLineWidth(flow.FirstLine), flow.UsedWidth(flow.FirstLine)) << i;
      EXPECT_LT(ThreadWorkCount().ItemsScanned - before, 5u) << i;
    }
    EXPECT_GT(content.Items(1).UsedWidth(2), content.Items(2).UsedWidth(3));
  }
}

TEST_F(ContentTest, PaintingPassesOverOnlyTheFlowsThatShow) {
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += "line<BR>";
  for (int i = 0; i < 200; ++i) content.Append(lines);
  const int height = 200;
  TBitmap target(600, height);
  target.Canvas().Brush().Color = clWhite;
  target.Canvas().FillRect(Rect(0, 0, 600, height));
  const std::uint64_t before = ThreadWorkCount().ItemsScanned;
  content.Paint({0, 600, 0, height, content.ContentHeight - height}, target.Canvas());
  EXPECT_LT(ThreadWorkCount().ItemsScanned - before, 200u);
  // What shows is painted all the same.
  int inked = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 600; ++x) inked += target.Pixel(x, y) != clWhite;
  EXPECT_GT(inked, 0);
}

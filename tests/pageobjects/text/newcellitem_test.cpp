// Rich-text paragraphs: reading and writing their mark-up, typing bytes
// with a waiting lead byte, keys at the paragraph's edges and cuts.
#include "pageobjects/text/newcellitem.h"

#include <gtest/gtest.h>

#include "markup/layout/linepropertylist.h"
#include "markup/styles/stylelist.h"
#include "pageobjects/text/selectedrecord.h"
#include "platform/canvas.h"
#include "platform/controls/keycodes.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

namespace {

// Fixture: a paragraph 200 pixels wide at top 10 on a 300 by 100 white bitmap with the
// fixed-metrics font, with its own style, line and selection records, starting in style STYLE_0;
// every message the paragraph sends is kept, in order, in `sent`.
class Paragraph : public ::testing::Test {
protected:
  Paragraph() {
    bitmap = FilledBitmap(300, 100, clWhite);
    bitmap->Canvas().SetFontProvider(FixedFontProvider());
    p.SetCanvas(&bitmap->Canvas());
    p.SetStyleList(&styles);
    p.SetLineList(&lines);
    p.SetSelection(&selection);
    p.SetWidth(200);
    p.SetTop(10);
    p.TakeStyle("STYLE_0");
    p.OnMessage = [this](std::string& m) { sent.push_back(m); };
  }
  // Joins the runs' texts with "|" so that run boundaries show: runs "ab" and "cd" give "ab|cd",
  // and a paragraph with no runs gives "".
  std::string Texts() const {
    std::string out;
    for (int i = 0; i < p.Count(); ++i) out += (i ? "|" : "") + p.Runs(i).Text();
    return out;
  }
  // Feeds the bytes one at a time through KeyPress, as typing does, so a two-byte character
  // arrives as its lead byte and then its trail byte.
  void Type(std::string_view bytes) {
    for (char c : bytes) p.KeyPress(c);
  }

  std::unique_ptr<TBitmap> bitmap;
  TStyleList styles;
  TLinePropertyList lines;
  TSelectedRecord selection;
  TNewCellItem p;
  std::vector<std::string> sent;
};

}  // namespace

TEST_F(Paragraph, ReadsRunsStylesAlignmentAndMargins) {
  // <center> sets the paragraph's alignment instead of starting a run, so "cd" is the second run
  // and still carries S1.
  p.SetMarkup("<S1>ab</S1><center>cd");
  EXPECT_EQ(Texts(), "ab|cd");
  EXPECT_EQ(p.Runs(1).StyleName(), "S1");  // a closing tag does not restore the style
  EXPECT_EQ(p.Alignment(), kAlignCentre);

  // The trailing line feed is dropped from the text, and the div that is written back ends each
  // margin value with ';'.
  p.SetMarkup("<div style=\"margin-left:4;text-indent:0\"><S1>a&#LTb\n</S1></div>");
  EXPECT_EQ(Texts(), "a<b");
  EXPECT_EQ(p.MarginLeft(), 4);
  EXPECT_EQ(p.TextIndent(), 0);
  EXPECT_EQ(p.GetMarkup(), "<div style=\"margin-left:4;text-indent:0;\"><S1>a&#LTb</S1></div>");

  // A Count of 0 shows that the run "ab" after the bad margin was not read.
  p.SetMarkup("<div style=\"margin-left:x;\">ab");  // no number: the reading stops there
  EXPECT_EQ(p.Count(), 0);
}

TEST_F(Paragraph, WritesNeighbouringRunsOfOneStyleAsOneElement) {
  // Three runs come in, and the two S1 runs are side by side; GetMarkup merges them into one <S1>
  // element while Count still reports 3.
  p.SetMarkup("<S1>ab<S1>cd<S2>e");
  EXPECT_EQ(p.Count(), 3);
  EXPECT_EQ(p.GetMarkup(), "<S1>abcd</S1><S2>e</S2>");
  // A margin that is set makes GetMarkup wrap the runs in a div whose style names that margin.
  p.SetMarginRight(15);
  EXPECT_EQ(p.GetMarkup(), "<div style=\"margin-right:15;\"><S1>abcd</S1><S2>e</S2></div>");
  EXPECT_EQ(p.GetPlainText(), "abcde");
}

TEST_F(Paragraph, ALeadByteWaitsForItsTrailByte) {
  p.SetMarkup("<S1>ab</S1>");
  p.CaretToEdge(TNewCellItem::kEdgeEnd, 0);
  sent.clear();
  p.KeyPress('\xD6');
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Texts(), "ab");
  p.KeyPress('\xD0');
  EXPECT_EQ(Texts(), "ab\xD6\xD0");
  // The caret offset counts bytes, so after "ab" and one two-byte character it is 4.
  EXPECT_EQ(p.CurrentRun()->CaretOffset(), 4);
  EXPECT_EQ(sent.back(), "PAINT");

  Type("\xD5\x66");  // 說: the trail byte "f" completes it
  Type(
      "\xDF"
      "1");  // "1" cannot complete a character: the lead byte goes
  EXPECT_EQ(Texts(),
            "ab\xD6\xD0\xD5\x66"
            "1");
  Type("\xD6\b");  // Backspace drops the waiting byte too: "A" comes alone
  Type("A");
  EXPECT_EQ(Texts(),
            "ab\xD6\xD0\xD5\x66"
            "A");
}

TEST_F(Paragraph, TypingInAnEmptyParagraphAndAfterAStyleChange) {
  p.MakeEmpty();
  // An empty paragraph's plain text is a lone carriage return, and its mark-up is a lone <BR>.
  EXPECT_EQ(p.GetPlainText(), "\r");
  EXPECT_EQ(p.GetMarkup(), "<BR>");
  Type("\xD6");  // a waiting byte leaves it Empty
  EXPECT_TRUE(p.Empty());
  Type(
      "\xD0"
      "ab");
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(Texts(),
            "\xD6\xD0"
            "ab");

  // The caret stands after the first two bytes; typing there in S2 splits the run in three: the
  // bytes before the caret, a new S2 run, and the rest, still in STYLE_0.
  p.CurrentRun()->SetCaretOffset(2);
  p.SetCurrentStyle("S2");
  Type("x");
  EXPECT_EQ(Texts(), "\xD6\xD0|x|ab");
  EXPECT_EQ(p.Runs(1).StyleName(), "S2");
  EXPECT_EQ(p.Runs(2).StyleName(), "STYLE_0");
}

TEST_F(Paragraph, KeysAtTheEdgesReportToTheDocument) {
  p.SetMarkup("<S1>ab<S2>cd");
  p.CaretToEdge(TNewCellItem::kEdgeStart, 0);
  EXPECT_EQ(p.KeyDown(VK_LEFT, 0), TNewCellItem::kBeforeStart);
  EXPECT_EQ(p.KeyDown(VK_UP, 0), TNewCellItem::kAbove);
  EXPECT_EQ(p.KeyDown(VK_RIGHT, 0), TNewCellItem::kHandled);
  EXPECT_EQ(p.KeyDown(VK_RIGHT, 0), TNewCellItem::kHandled);
  // From offset 0 in "ab", two Rights reach the run's end at 2, and the third steps past offset 0
  // of "cd" to land at 1.
  EXPECT_EQ(p.KeyDown(VK_RIGHT, 0), TNewCellItem::kHandled);  // into the next run, after its first letter
  EXPECT_EQ(p.CurrentRun(), &p.Runs(1));
  EXPECT_EQ(p.CurrentRun()->CaretOffset(), 1);
  EXPECT_EQ(p.KeyDown(VK_END, 0), TNewCellItem::kHandled);
  EXPECT_EQ(p.KeyDown(VK_DELETE, 0), TNewCellItem::kDeleteAtEnd);
  EXPECT_EQ(p.KeyDown(VK_DOWN, 0), TNewCellItem::kBelow);
  EXPECT_EQ(p.KeyDown(VK_HOME, 0), TNewCellItem::kHandled);
  EXPECT_EQ(p.CurrentRun(), &p.Runs(0));
  // Home put the caret at offset 0 of the first run, so Delete removes "a" and reports kDeleted.
  EXPECT_EQ(p.KeyDown(VK_DELETE, 0), TNewCellItem::kDeleted);
  EXPECT_EQ(Texts(), "b|cd");
  p.Clear();
  p.MakeEmpty();
  EXPECT_EQ(p.KeyDown(VK_DELETE, 0), TNewCellItem::kDeleteInEmpty);
}

TEST_F(Paragraph, BackspaceEmptiesRunsAndCrossesIntoThePreviousOne) {
  p.SetMarkup("<S1>a<S2>\xD5\x66");  // a 說
  p.CaretToEdge(TNewCellItem::kEdgeEnd, 0);
  // One Backspace removes the whole two-byte character together with its emptied run, leaving "a".
  p.KeyPress('\b');
  EXPECT_EQ(Texts(), "a");
  p.KeyPress('\b');
  EXPECT_TRUE(p.Empty());
  EXPECT_EQ(p.GetPlainText(), "\r");
}

TEST_F(Paragraph, CutsAndCopiesGiveMarkup) {
  p.SetMarkup("<S1>abc<S2>def<S3>ghi");
  // Each copied run keeps its own style element, and the first and last are trimmed to the range.
  EXPECT_EQ(p.CopyRange(2, 0, 1, 2), "<S1>c</S1><S2>def</S2><S3>g</S3>");
  EXPECT_EQ(p.CopyFrom(1, 2), "<S2>f</S2><S3>ghi</S3>");
  EXPECT_EQ(p.CopyUpTo(1, 1), "<S1>abc</S1><S2>d</S2>");
  // The cut takes the middle run whole and trims the outer two, leaving "a" and "i" as separate
  // runs.
  EXPECT_EQ(p.CutRange(0, 2, 1, 2), "<S1>bc</S1><S2>def</S2><S3>gh</S3>");
  EXPECT_EQ(Texts(), "a|i");
  p.CaretToEdge(TNewCellItem::kEdgeStart, 0);
  p.KeyDown(VK_RIGHT, 0);
  // One Right put the caret at the end of "a", so the split returns the following run as mark-up
  // and removes it.
  EXPECT_EQ(p.SplitAtCaret(), "<S3>i</S3>");
  EXPECT_EQ(Texts(), "a");
}

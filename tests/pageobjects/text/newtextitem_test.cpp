// Rich-text runs: tokens, line filling, caret points and moves, deletion
// over whole GBK characters and the run mark-up, on the fixed-metrics font.
#include "pageobjects/text/newtextitem.h"

#include <gtest/gtest.h>

#include "markup/layout/linepropertylist.h"
#include "markup/styles/stylelist.h"
#include "pageobjects/text/richtextescape.h"
#include "pageobjects/text/selectedrecord.h"
#include "platform/canvas.h"
#include "platform/controls/keycodes.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

namespace {

// A run of a paragraph 100 pixels wide, margins 10 and 10, its first
// piece indented by 20: 60 pixels on the first line, 80 on the others.
class Run : public ::testing::Test {
protected:
  Run() {
    bitmap = FilledBitmap(200, 100, clWhite);
    bitmap->Canvas().SetFontProvider(FixedFontProvider());
    auto style = std::make_unique<TNewTextStyle>();
    style->Name = "S1";
    style->Font = {"Times New Roma", 9, clBlack, clWhite, 0};
    AddTextStyle(styles, std::move(style));
    run.SetCanvas(&bitmap->Canvas());
    run.SetStyleList(&styles);
    run.SetLineList(&lines);
    run.SetSelection(&selection);
    run.Place(100, 0, 10, 10, kAlignLeft, 0, 0, 20);
    run.SetStyleName("S1");
  }
  std::vector<std::string> PieceTexts() const {
    std::vector<std::string> out;
    for (const auto& p : run.Pieces()) out.push_back(p.Text);
    return out;
  }

  std::unique_ptr<TBitmap> bitmap;
  TStyleList styles;
  TLinePropertyList lines;
  TSelectedRecord selection;
  TNewTextItem run;
};

}  // namespace

TEST(RunTokens, WordsCloseAtBlanksAndPunctuationAndMarksJoinTheCharacterBefore) {
  using Tokens = std::vector<std::string>;
  EXPECT_EQ(CutRunTokens("\xD6\xD0\xCE\xC4\xA3\xAC\xD6\xD0\xCE\xC4\xA1\xA3"),  // 中文，中文。
            (Tokens{"\xD6\xD0", "\xCE\xC4\xA3\xAC", "\xD6\xD0", "\xCE\xC4\xA1\xA3"}));
  EXPECT_EQ(CutRunTokens("Hello, world"), (Tokens{"Hello,", " ", "world"}));
  EXPECT_EQ(CutRunTokens("\xA3\xAC"
                         "a\n\xD5\x66"
                         "b"),
            (Tokens{"\xA3\xAC", "a", "\xD5\x66", "b"}));  // ，a 說b
  // 说“好”: the quotation marks keep with the character inside them.
  EXPECT_EQ(CutRunTokens("\xCB\xB5\xA1\xB0\xBA\xC3\xA1\xB1"), (Tokens{"\xCB\xB5", "\xA1\xB0\xBA\xC3\xA1\xB1"}));
}

TEST_F(Run, LinesFillTheWidthAndAWideWordStandsAlone) {
  run.SetText("aaaa bbbb cccc");
  EXPECT_EQ(PieceTexts(), (std::vector<std::string>{"aaaa bbbb ", "cccc"}));
  EXPECT_EQ(run.Pieces()[0].X, 30);
  EXPECT_EQ(run.Pieces()[1].X, 10);
  EXPECT_EQ(run.Pieces()[1].Y, 12);
  EXPECT_EQ(run.LastLine(), 1);
  EXPECT_EQ(run.EndX(), 10 + 24);
  EXPECT_EQ(run.EndY(), 12);

  run.SetText("abcdefghijklmnop c");
  EXPECT_EQ(PieceTexts(), (std::vector<std::string>{"abcdefghijklmnop ", "c"}));

  run.SetText("ab\r");
  ASSERT_EQ(run.Pieces().size(), 2u);
  EXPECT_TRUE(run.Pieces()[1].IsBreak());
  EXPECT_EQ(run.Pieces()[1].X, 30);
  EXPECT_EQ(run.Pieces()[1].Line, 1);
  EXPECT_EQ(run.LastLine(), 1);
  TPoint caret;
  int line;
  run.CaretPointAt(3, caret, line);
  EXPECT_EQ(caret, (TPoint{30, 12}));
  EXPECT_EQ(line, 1);
}

TEST_F(Run, LineFeedsAreDroppedSoCaretPointsStayFound) {
  run.SetText("a\nb\n");
  EXPECT_EQ(run.Text(), "ab");
  TPoint caret;
  int line;
  run.CaretPointAt(2, caret, line);
  EXPECT_EQ(caret, (TPoint{30 + 12, 0}));
}

TEST_F(Run, PointsPutTheCaretBeforeOrAfterTheCharacterHit) {
  run.SetText("ab\xD6\xD0 cdef ghij");  // ab中 cdef | ghij
  struct Case {
    TPoint at;
    bool found;
    int caret;
  };
  const Case cases[] = {
      {{31, 5}, true, 0},   // left half of a
      {{34, 5}, true, 1},   // right half of a
      {{44, 5}, true, 2},   // left half of 中
      {{50, 5}, true, 4},   // right half of 中
      {{95, 5}, true, 10},  // past the end of the first line
      {{20, 5}, false, 10}, {{50, 40}, false, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run.CaretFromPoint(c.at), c.found) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(run.CaretOffset(), c.caret) << c.at.X << "," << c.at.Y;
  }
}

TEST_F(Run, MovesAndDeletionsStepOverWholeCharacters) {
  run.SetText(
      "a\xD5\x66\xD6\xD0"
      "b");  // a說中b
  struct Case {
    int caret;
    std::uint16_t key;
    int result;
    int caretAfter;
  };
  const Case moves[] = {
      {0, VK_LEFT, TNewTextItem::kBefore, 0}, {3, VK_LEFT, TNewTextItem::kDone, 1},
      {1, VK_RIGHT, TNewTextItem::kDone, 3},  {3, VK_RIGHT, TNewTextItem::kDone, 5},
      {6, VK_RIGHT, TNewTextItem::kAfter, 6}, {3, VK_UP, TNewTextItem::kBefore, 3},
      {3, VK_DOWN, TNewTextItem::kAfter, 3},  {3, VK_HOME, TNewTextItem::kIgnored, 3},
  };
  for (const Case& c : moves) {
    run.SetCaretOffset(c.caret);
    EXPECT_EQ(run.MoveCaret(c.key, 0), c.result) << c.caret << " key " << c.key;
    EXPECT_EQ(run.CaretOffset(), c.caretAfter) << c.caret << " key " << c.key;
  }
  run.SetCaretOffset(3);
  EXPECT_EQ(run.MoveCaret(VK_LEFT, ssShift), TNewTextItem::kDone);
  EXPECT_TRUE(selection.Active);
  EXPECT_EQ(selection.EndOffset, 1);

  run.SetCaretOffset(3);
  EXPECT_EQ(run.DeleteBackward(), TNewTextItem::kDone);  // 說 goes whole
  EXPECT_EQ(run.Text(),
            "a\xD6\xD0"
            "b");
  EXPECT_EQ(run.CaretOffset(), 1);
  EXPECT_EQ(run.DeleteForward(), TNewTextItem::kDone);
  EXPECT_EQ(run.Text(), "ab");
  run.SetText("\xDF\x40");  // 這
  run.SetCaretOffset(2);
  EXPECT_EQ(run.DeleteBackward(), TNewTextItem::kAfter);  // would empty the run: kept for the paragraph
  EXPECT_EQ(run.Text(), "\xDF\x40");
}

TEST_F(Run, UpAndDownMoveBetweenTheRunsLines) {
  run.SetText("aaaa bbbb cccc");  // "aaaa bbbb " at x 30..90, "cccc" at 10..34 below
  struct Case {
    int caret;
    std::uint16_t key;
    int result;
    int caretAfter;
  };
  const Case cases[] = {
      {14, VK_UP, TNewTextItem::kDone, 1},        // x 34: right half of the first a
      {12, VK_UP, TNewTextItem::kAboveMiss, 12},  // x 22 lies left of the indented line
      {0, VK_DOWN, TNewTextItem::kDone, 13},      // x 30: left half of the last c
      {3, VK_DOWN, TNewTextItem::kBelowMiss, 3},  // x 48 lies past the run's end
  };
  for (const Case& c : cases) {
    run.SetCaretOffset(c.caret);
    EXPECT_EQ(run.MoveCaret(c.key, 0), c.result) << c.caret;
    EXPECT_EQ(run.CaretOffset(), c.caretAfter) << c.caret;
  }
}

TEST_F(Run, MarkupEscapesAngleBrackets) {
  run.SetText("a<b\r");
  EXPECT_EQ(run.GetMarkup(), "<S1>a&#LTb</S1><BR>");
  run.SetText("abc");
  EXPECT_EQ(run.CopyPart(-1, 1), "<S1>a</S1>");
  EXPECT_EQ(run.CopyPart(2, 2), "");
  EXPECT_EQ(run.CutPart(1, -1), "<S1>bc</S1>");
  EXPECT_EQ(run.Text(), "a");
  run.SetText("\r");
  EXPECT_EQ(run.GetMarkup(), "<BR>");
  EXPECT_EQ(UnescapeGT(UnescapeLT(EscapeGT(EscapeLT("<a>\xD5\x3C")))), "<a>\xD5\x3C");
}

// A centred line wider than the run's room starts at the margin and sticks
// out to the right, rather than left of the box where nothing shows it; the
// caret and a click find its characters there. A line that fits is centred.
TEST_F(Run, ACentredLineWiderThanItsRoomStartsAtTheMargin) {
  // The box measures a line by what its pieces take.
  lines.OnGetLineWidth = [this](int& line) {
    int used = 0;
    for (const auto& p : run.Pieces())
      if (p.Line == line) used += p.Width;
    line = used;
  };
  run.Place(100, 0, 10, 10, kAlignCentre, 0, 0, 0);
  TPoint caret;
  int line;
  run.SetText("abcdefghijklmnopqrst");  // 120 pixels in a room of 80
  run.CaretPointAt(0, caret, line);
  EXPECT_EQ(caret.X, 10);
  EXPECT_TRUE(run.CaretFromPoint({10 + 6 * 3 + 1, 5}));
  EXPECT_EQ(run.CaretOffset(), 3);

  run.SetText("abcd");  // 24 pixels: centred in the room
  run.CaretPointAt(0, caret, line);
  EXPECT_EQ(caret.X, 10 + (80 - 24) / 2);
}

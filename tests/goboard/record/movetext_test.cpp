/*
 * Checks the move text that a step list reads and writes: tokens like "B[QD];" that may carry a
 * comment block, a mark block and a counted run of variation blocks. ParseText fills a TStepList
 * and FullText or StepText writes it back, so most cases are round trips or field checks on the
 * parsed steps. CutMoveToken is tested alone as the splitter that finds where one token ends. The
 * file also covers damaged input, which stops with EConvertError or a dialog, and the caps on the
 * number of variations and on nesting depth.
 */
#include "goboard/record/movetext.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "goboard/notices.h"
#include "goboard/record/steplist.h"
#include "platform/fakes/fakedialogs.h"

namespace {

using Texts = std::vector<std::string>;

// Parses into a fresh line and writes it out again, so the result equals the input only when
// reader and writer agree on every detail.
std::string Reread(std::string_view text) {
  TStepList line;
  line.ParseText(text);
  return line.FullText();
}

// Each round wraps the text so far as the only variation of a new first move, so depth 1 gives
// "B[AA]1<V B[AA]; /V>;" and the parsed text is nested exactly depth levels.
std::string Nested(int depth) {
  std::string text = "B[AA];";
  for (int i = 0; i < depth; ++i) text = "B[AA]1<V " + text + " /V>;";
  return text;
}

// Follows the first variation of each first step downward and stops at an empty list or a first
// step with no variations, so a fully parsed Nested(n) yields n.
int NestingDepth(const TStepList& line) {
  int depth = 0;
  for (const TStepList* l = &line; l->Count() > 0 && l->StepAt(1).VariationCount() > 0; l = &l->StepAt(1).Variation(0))
    ++depth;
  return depth;
}

}  // namespace

TEST(MoveText, WritesBackWhatItReads) {
  const char* texts[] = {
      "B[QD];W[WW];B[Z4];W[XX];B[VV];",
      "B[QDWDDBPP];",
      "B[QD]<C \xBA\xC3\xC6\xE5 /C>;W[DC]<T 0DC /T>2<V W[DQ]; /V><V W[CD];B[DQ]; /V>;",
      "B[VA];W[AV];B[UU];",
      "B[DD]1<V W[QQ]2<V B[CC]; /V><V B[EE]<C x /C>;W[FF]; /V>; /V>;W[PP];",
      "B[DD]1<V  /V>;",
      "B[DD]<C a;b]c /C>;W[EE]<C &#LTb&#GT /C><T 0AAXBB /T>1<V B[FF]<C ;; /C>; /V>;",
      "B[DD]<C \x81\x5D\x81\x5C /C>;",
  };
  // Each sample, including the doubled blank in "1<V  /V>" and comments with double-byte text,
  // must come back byte for byte.
  for (const char* text : texts) EXPECT_EQ(Reread(text), text);
}

TEST(MoveText, ReadsTheKindsOfMoves) {
  TStepList line;
  line.ParseText("B[QD];W[WW];B[Z4];W[XX];B[VV];w[qd];");
  const struct {
    int column, row, colour;
  } expected[] = {{16, 4, 1}, {0, RowPass, 2}, {4, RowHandicap, 1}, {0, RowWait, 2}, {0, RowXWait, 1}, {16, 4, 2}};
  ASSERT_EQ(line.Count(), 6);
  for (int n = 1; n <= 6; ++n) {
    const TSingleStep& step = line.StepAt(n);
    EXPECT_EQ(step.Column, expected[n - 1].column) << n;
    EXPECT_EQ(step.Row, expected[n - 1].row) << n;
    EXPECT_EQ(step.Colour, expected[n - 1].colour) << n;
  }
  // After parsing, the line stands on its last step: position 6 of 6.
  EXPECT_EQ(line.Position(), 6);
}

TEST(MoveText, ReadsCommentsMarksAndVariations) {
  TStepList line;
  // The "2" before the blocks is the variation count; both blocks hang off the second step.
  line.ParseText("B[QD]<C \xBA\xC3\xC6\xE5 /C>;W[DC]<T 0DC /T>2<V W[DQ]; /V><V W[CD];B[DQ]; /V>;");
  ASSERT_EQ(line.Count(), 2);
  EXPECT_EQ(line.StepAt(1).Comment, "\xBA\xC3\xC6\xE5");
  const TSingleStep& second = line.StepAt(2);
  EXPECT_EQ(second.Marks, "0DC");
  ASSERT_EQ(second.VariationCount(), 2);
  EXPECT_EQ(second.Variation(0).Count(), 1);
  EXPECT_EQ(second.Variation(1).Count(), 2);
  // A parsed variation also stands on its last step, and afterwards no variation of the line is
  // active.
  EXPECT_EQ(second.Variation(1).Position(), 2);
  EXPECT_EQ(second.Selected, 1);
  EXPECT_EQ(second.LastAdded, 2);
  EXPECT_FALSE(line.Active());
  EXPECT_EQ(second.VariationText(1), "W[CD];B[DQ];");
}

TEST(MoveText, ExtraStonesAndColumn21) {
  TStepList line;
  line.ParseText("B[QDWDDBPP];B[VA];W[VV];B[WWBAA];");
  ASSERT_EQ(line.Count(), 4);
  // After the two point letters, the rest of the brackets is a run of extra stones: a colour
  // letter and two coordinate letters each, here white DD and black PP.
  EXPECT_EQ(line.StepAt(1).ExtraStones, "WDDBPP");
  EXPECT_EQ(line.StepAt(2).Column, 21);
  EXPECT_EQ(line.StepAt(2).Row, 1);
  EXPECT_EQ(line.StepAt(3).Row, RowXWait);
  // The stone on the corner of a 21-line board is written in lower case,
  // since "VV" reads as XWAIT.
  TSingleStep corner(21, 21, 1);
  EXPECT_EQ(corner.StepText(), "B[vv];");
  line.ParseText("B[vv];W[VV];");
  EXPECT_EQ(line.StepAt(1).Row, 21);
  EXPECT_EQ(line.StepAt(2).Row, RowXWait);
  line.ParseText("B[QDWDDBPP];B[VA];W[VV];B[WWBAA];");
  // Extra stones of a pass are kept but not written.
  EXPECT_EQ(line.StepAt(4).ExtraStones, "BAA");
  // The second parse restores the extra stones of the pass; they stay in the step, but StepText
  // writes only the pass.
  EXPECT_EQ(line.StepAt(4).StepText(), "B[WW];");
}

TEST(MoveText, WriterEscapesTagTextsAndKeepsHandicapsToOneDigit) {
  TStepList line;
  line.AppendStep(4, 4, 1);
  line.SetCommentHere("a<b> /C>c");
  line.AddMarksHere("<x>");
  // "<" and ">" in comments and marks are written as "&#LT" and "&#GT", so a comment holding "
  // /C>" cannot end its block early; the reread check proves that the reader turns them back.
  EXPECT_EQ(line.FullText(), "B[DD]<C a&#LTb&#GT /C&#GTc /C><T &#LTx&#GT /T>;");
  EXPECT_EQ(Reread(line.FullText()), line.FullText());

  TSingleStep big(12, RowHandicap, 1);
  // A handicap of 12 has no single digit and the writer gives "Z0", while 9 keeps its own digit.
  EXPECT_EQ(big.StepText(), "B[Z0];");
  EXPECT_EQ(TSingleStep(9, RowHandicap, 2).StepText(), "W[Z9];");
}

TEST(MoveText, CutsOneTokenAtATime) {
  const struct {
    const char* text;
    Texts tokens;
  } cases[] = {
      {"B[QD];W[DC];", {"B[QD];", "W[DC];"}},
      {"B[QD]<C a;b /C>;W[DC];", {"B[QD]<C a;b /C>;", "W[DC];"}},
      {"B[QD]<C x /C><T 0DC /T>;W[DC];", {"B[QD]<C x /C><T 0DC /T>;", "W[DC];"}},
      {"W[DC]<T 0DC /T>2<V W[DQ]; /V><V W[CD];B[DQ]; /V>;B[EE];",
       {"W[DC]<T 0DC /T>2<V W[DQ]; /V><V W[CD];B[DQ]; /V>;", "B[EE];"}},
      {"W[DC]1<V W[DQ]1<V B[AA]; /V>; /V>;B[EE];", {"W[DC]1<V W[DQ]1<V B[AA]; /V>; /V>;", "B[EE];"}},
      // A comment may hold "<": the variation block still ends at its own
      // end mark.
      {"B[QD]<C a<b /C>;W[DC];", {"B[QD]<C a<b /C>;", "W[DC];"}},
      {"W[DC]1<V W[DQ]<C a<b<c /C><T 0DC /T>; /V>;B[EE];", {"W[DC]1<V W[DQ]<C a<b<c /C><T 0DC /T>; /V>;", "B[EE];"}},
  };
  for (const auto& c : cases) {
    std::string_view rest = c.text;
    Texts tokens;
    while (!rest.empty()) tokens.emplace_back(CutMoveToken(rest));
    EXPECT_EQ(tokens, c.tokens) << c.text;
  }
}

TEST(MoveText, DamagedMovesEndTheReadingAndKeepWhatCameBefore) {
  const struct {
    const char* text;
    int kept;
  } cases[] = {
      {"B[QD]", 0},  // no final ";"
      {"B[QD];W[DC]", 1},
      {"B[QD];W[ZX];", 1},        // handicap without its digit
      {"B[QD];W[QI];B[AA];", 1},  // no such letter
      {"B[QD];W[WD];", 1},
      {"B[QD];W[Q];", 1},
      {"B[QD];W[QDBA];", 2},  // extra stone cut short: the move stays
      {"B[QD];W[DDBIA];", 2},
      {"B[QD];W[DC]x<V B[AA]; /V>;", 1},  // variation count that is no number
      {"B[QD];W[DC]2<V B[AA]/V>;", 2},    // inner move without its ";"
  };
  for (const auto& c : cases) {
    TStepList line;
    // Reading throws at the first damaged token, and the steps read before it remain; the "QDBA"
    // and "DDBIA" rows keep the move whose extra stone is cut short, and no variation is left
    // active.
    EXPECT_THROW(line.ParseText(c.text), EConvertError) << c.text;
    EXPECT_EQ(line.Count(), c.kept) << c.text;
    EXPECT_FALSE(line.Active()) << c.text;
  }
}

TEST(MoveText, UnknownAndUnterminatedTagsAreShown) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  TStepList line;
  // An unknown tag "<X y>" is shown in a dialog and skipped, and reading goes on to the comment
  // after it.
  line.ParseText("B[QD]<X y><C ok /C>;W[DC];");
  EXPECT_EQ(line.Count(), 2);
  EXPECT_EQ(line.StepAt(1).Comment, "ok");
  // An unclosed comment ends the reading after the steps before it; the dialog gets the rest of
  // the text from the damaged token on.
  line.ParseText("B[QD];W[DC]<C open;B[AA];");
  EXPECT_EQ(line.Count(), 1);
  EXPECT_EQ(dialogs.boxTexts(), (Texts{"can not recognize the tag!", "error SGF string\r\nW[DC]<C open;B[AA];"}));
}

TEST(MoveText, ReadingClearsTheLineAndTrimsTheText) {
  Notices change;
  TStepList line;
  line.OnChange = change.Sink();
  line.ParseText("B[QD];");
  // An empty text leaves the line as it was, with its one step and no notice.
  line.ParseText("");
  EXPECT_EQ(line.Count(), 1);
  // Blanks and line breaks are trimmed from the ends and dropped inside tokens, so "W[B\r\nB]"
  // reads as W[BB].
  line.ParseText(" \r\nB[AA];\r\nW[B\r\nB]; \t");
  EXPECT_EQ(line.FullText(), "B[AA];W[BB];");
  // Each step read sends a "position count" notice: one for the first reading, then one per step
  // for the trimmed text.
  EXPECT_EQ(change.Take(), (Texts{"1 1", "1 1", "2 2"}));
  // Unlike an empty ParseText, LoadMoves with empty text does clear the line.
  line.LoadMoves("");
  EXPECT_EQ(line.Count(), 0);
}

TEST(MoveText, VariationsAreBoundedInNumberAndDepth) {
  std::string many = "B[DD]157";
  // The count says 157 and 157 blocks follow, but the step keeps only MaxVariations of them.
  for (int i = 0; i < 157; ++i) many += "<V W[EE]; /V>";
  many += ";";
  TStepList line;
  line.ParseText(many);
  EXPECT_EQ(line.StepAt(1).VariationCount(), TSingleStep::MaxVariations);

  line.ParseText(Nested(TSingleStep::MaxDepth));
  EXPECT_EQ(NestingDepth(line), TSingleStep::MaxDepth);
  EXPECT_EQ(line.FullText(), Nested(TSingleStep::MaxDepth));
  // Nesting deeper than MaxDepth is cut at MaxDepth rather than failing.
  line.ParseText(Nested(5000));
  EXPECT_EQ(NestingDepth(line), TSingleStep::MaxDepth);
}

/*
 * Checks TStepList as an editor: appending and deleting steps, moving with Navigate codes, and the
 * notices these raise, with OnChange giving "position count" or a word such as "GOBACK " and
 * OnEdge giving a code at the ends. Variations hang off a step. NewVariationHere or EnterVariation
 * makes one active, and then edits, names and positions apply to it until LeaveActiveVariation or
 * DropActiveVariation. The remaining cases cover the caps on how many variations a step holds and
 * how deep they nest, marks added without duplicates, and step names.
 */
#include "goboard/record/steplist.h"

#include <gtest/gtest.h>

#include "goboard/notices.h"

namespace {

using Texts = std::vector<std::string>;

// A line of `count` black and white stones on the diagonal, standing on
// its last move, with its events recorded.
struct Line {
  TStepList list;
  Notices change, edge;

  // Odd points are black. The sinks are attached after the steps are built, so building leaves no
  // notices behind.
  explicit Line(int count) {
    for (int i = 1; i <= count; ++i) list.AppendStep(i, i, i % 2 ? 1 : 2);
    list.OnChange = change.Sink();
    list.OnEdge = edge.Sink();
  }
};

}  // namespace

TEST(StepList, AppendingMovesTheLineOnlyWhenItStoodOnItsLastMove) {
  Line line(3);
  // Standing on the last step, appending moves along: position 4 of 4.
  line.list.AppendStep(4, 4, 2);
  EXPECT_EQ(line.change.Take(), Texts{"4 4"});
  line.list.SetPosition(2);
  line.change.Take();
  // Standing on step 2, appending adds at the end, but the position stays and no notice is sent.
  line.list.AppendStep(5, 5, 1);
  EXPECT_EQ(line.list.Count(), 5);
  EXPECT_EQ(line.list.Position(), 2);
  EXPECT_EQ(line.list.StepAt(5).Column, 5);
  EXPECT_TRUE(line.change.texts.empty());
}

TEST(StepList, NavigationCodes) {
  const struct {
    int count, from, code, to;
    Texts change, edge;
  } cases[] = {
      {3, 1, TStepList::NavBack, 0, {"0 3"}, {"3"}},
      {3, 2, TStepList::NavBack, 1, {"1 3"}, {}},
      {3, 0, TStepList::NavBack, 0, {}, {}},
      {3, 3, TStepList::NavForward, 3, {}, {"4"}},
      {3, 1, TStepList::NavForward, 2, {"2 3"}, {}},
      {3, 0, TStepList::NavFirst, 1, {"1 3"}, {}},
      {3, 1, TStepList::NavFirst, 1, {}, {}},
      {3, 1, TStepList::NavLast, 3, {"3 3"}, {}},
      {3, 3, TStepList::NavLast, 3, {}, {"4"}},
      {25, 3, TStepList::NavTenForward, 13, {"13 25"}, {}},
      {25, 20, TStepList::NavTenForward, 25, {"25 25"}, {}},
      {25, 25, TStepList::NavTenForward, 25, {}, {"4"}},
      {25, 20, TStepList::NavTenBack, 10, {"10 25"}, {}},
      {25, 8, TStepList::NavTenBack, 1, {"1 25"}, {}},
      {25, 1, TStepList::NavTenBack, 1, {}, {}},
      {3, 3, 2, 2, {"2 3"}, {}},
      {3, 1, 5, 1, {}, {}},
      {3, 1, 0, 1, {}, {}},
      {3, 1, -1, 1, {}, {}},
      {3, 1, -8, 1, {}, {}},
  };
  for (const auto& c : cases) {
    Line line(c.count);
    line.list.SetPosition(c.from);
    // Clears the notice that SetPosition sent, so only Navigate's notices are compared.
    line.change.Take();
    line.list.Navigate(c.code);
    EXPECT_EQ(line.list.Position(), c.to) << "code " << c.code << " from " << c.from;
    EXPECT_EQ(line.change.texts, c.change) << "code " << c.code << " from " << c.from;
    EXPECT_EQ(line.edge.texts, c.edge) << "code " << c.code << " from " << c.from;
  }
}

TEST(StepList, EveryCodeOnAnEmptyLineReportsTheEmptyEdge) {
  // On an empty line every code sends the same edge code "2" and nothing else.
  for (int code : {0, int(TStepList::NavBack), int(TStepList::NavForward), 1}) {
    Line line(0);
    line.list.Navigate(code);
    EXPECT_EQ(line.edge.texts, Texts{"2"});
  }
}

TEST(StepList, DeletingTheLastMove) {
  Line line(3);
  // Deleting while on the last step moves back with it.
  line.list.DeleteLast();
  EXPECT_EQ(line.list.Count(), 2);
  EXPECT_EQ(line.change.Take(), Texts{"2 2"});
  line.list.SetPosition(1);
  line.change.Take();
  // Standing on step 1, deleting the last step keeps the position and sends nothing.
  line.list.DeleteLast();
  EXPECT_EQ(line.list.Position(), 1);
  EXPECT_TRUE(line.change.texts.empty());
  // Emptying the line sends "0 0" and the empty edge; deleting from an empty line does nothing.
  line.list.DeleteLast();
  EXPECT_EQ(line.change.Take(), Texts{"0 0"});
  EXPECT_EQ(line.edge.Take(), Texts{"2"});
  line.list.DeleteLast();
  EXPECT_TRUE(line.edge.texts.empty());
}

TEST(StepList, VariationsTakeEditsAndNavigation) {
  Line line(3);
  line.list.SetPosition(2);
  // Branches at step 2: an empty variation is added and made active (index 0), the step's Selected
  // is 0 and LastAdded is 1.
  line.list.NewVariationHere();
  ASSERT_EQ(line.list.Active(), 0);
  EXPECT_EQ(line.list.StepAt(2).Selected, 0);
  EXPECT_EQ(line.list.StepAt(2).LastAdded, 1);
  line.change.Take();

  line.list.AppendStep(10, 10, 2);
  line.list.AppendStep(11, 11, 1);
  // While a variation is active, edits go into it, and the notices count its own steps.
  EXPECT_EQ(line.change.Take(), (Texts{"1 1", "2 2"}));
  EXPECT_EQ(line.list.Count(), 3);
  // The main line still has 3 steps. The variation takes the place of the step it branches from,
  // so the absolute position is 2 − 1 + 2 = 3, and PathText shows W[KK] instead of W[BB].
  EXPECT_EQ(line.list.CurrentLineCount(), 2);
  EXPECT_EQ(line.list.CurrentPosition(), 2);
  EXPECT_EQ(line.list.GetAbsolutePosition(), 3);
  EXPECT_EQ(line.list.PathText(), "B[AA];W[KK];B[LL];");
  EXPECT_EQ(line.list.CurrentStepName(), "B2");  // the line's own move

  line.list.SetCommentHere("c");
  line.list.AddMarksHere("0AA");
  EXPECT_EQ(line.list.GetMarksHere(), "0AA");
  EXPECT_EQ(line.list.StepAt(2).Variation(0).StepAt(2).Comment, "c");

  // Pushing past the variation's end sends "NEXTBACK ", and the variation stays active.
  line.list.Navigate(TStepList::NavForward);
  EXPECT_EQ(line.change.Take(), Texts{"NEXTBACK "});
  EXPECT_EQ(line.list.Active(), 0);  // the owner decides whether to leave
  line.list.Navigate(TStepList::NavFirst);
  line.list.Navigate(TStepList::NavBack);
  // Going back from the variation's first step to 0 sends "GOBACK "; the absolute position is then
  // 2 − 1 + 0 = 1.
  EXPECT_EQ(line.change.Take(), (Texts{"1 2", "0 2", "GOBACK "}));
  EXPECT_EQ(line.list.GetAbsolutePosition(), 1);

  // Leaving keeps the variation; PathText then writes it after the branch step, with its comment
  // and marks.
  line.list.LeaveActiveVariation();
  EXPECT_FALSE(line.list.Active());
  EXPECT_EQ(line.list.StepAt(2).VariationCount(), 1);
  EXPECT_EQ(line.list.PathText(), "B[AA];W[BB]1<V W[KK];B[LL]<C c /C><T 0AA /T>; /V>;");
  // EnterVariation counts from 1 and stands before the variation's first step.
  line.list.EnterVariation(1);
  EXPECT_EQ(line.list.Active(), 0);
  EXPECT_EQ(line.list.CurrentPosition(), 0);
  line.list.EnterVariation(2);  // no such variation: nothing changes
  EXPECT_EQ(line.list.Active(), 0);
}

TEST(StepList, AbsolutePositionCountsAlongTheActivePath) {
  Line line(9);
  line.list.SetPosition(7);
  line.list.NewVariationHere();
  for (int i = 0; i < 3; ++i) line.list.AppendStep(1 + i, 10, 1 + i % 2);
  // Steps back from 3 to 2 within the variation, so the absolute position is 7 − 1 + 2 = 8.
  line.list.Navigate(2);
  EXPECT_EQ(line.list.GetAbsolutePosition(), 8);
}

TEST(StepList, EmptyingAVariationRemovesItAndSaysUndoback) {
  Line line(2);
  line.list.NewVariationHere();
  line.list.AppendStep(5, 5, 2);
  line.change.Take();
  // Deleting the only step of a variation removes the variation itself, sends "UNDOBACK " and
  // clears the selection.
  line.list.DeleteLast();
  EXPECT_EQ(line.change.Take(), (Texts{"0 0", "UNDOBACK "}));
  EXPECT_EQ(line.list.StepAt(2).VariationCount(), 0);
  EXPECT_FALSE(line.list.StepAt(2).Selected);
  EXPECT_FALSE(line.list.Active());
  // Navigating in a new empty variation also removes it.
  line.list.NewVariationHere();
  line.list.Navigate(TStepList::NavForward);
  EXPECT_EQ(line.list.StepAt(2).VariationCount(), 0);
  EXPECT_FALSE(line.list.Active());
}

TEST(StepList, DroppingAndLeavingNestedVariations) {
  Line line(2);
  line.list.NewVariationHere();
  line.list.AppendStep(5, 5, 2);
  line.list.NewVariationHere();
  line.list.AppendStep(6, 6, 1);
  TStepList& outer = line.list.StepAt(2).Variation(0);
  ASSERT_EQ(outer.Active(), 0);

  // A variation was opened inside the first one; leaving closes only that inner one, so the outer
  // one stays active with its branch kept.
  line.list.LeaveActiveVariation();  // leaves only the innermost
  EXPECT_EQ(line.list.Active(), 0);
  EXPECT_FALSE(outer.Active());
  EXPECT_EQ(outer.StepAt(1).VariationCount(), 1);

  outer.EnterVariation(1);
  // Dropping deletes the innermost active variation, and the next drop deletes the outer one.
  line.list.DropActiveVariation();
  EXPECT_EQ(line.list.Active(), 0);
  EXPECT_EQ(outer.StepAt(1).VariationCount(), 0);
  line.list.DropActiveVariation();
  EXPECT_FALSE(line.list.Active());
  EXPECT_EQ(line.list.StepAt(2).VariationCount(), 0);
}

TEST(StepList, DeletingOneOfSeveralVariationsMovesTheRestDown) {
  TSingleStep step(4, 4, 1);
  for (int i = 0; i < 3; ++i) {
    step.AddVariation({});
    step.Variation(i).AppendStep(i + 1, 1, 2);
  }
  // Removing index 1 shifts index 2 down and clears Selected, after which DeleteVariation does
  // nothing.
  step.DeleteVariation(1);
  ASSERT_EQ(step.VariationCount(), 2);
  EXPECT_EQ(step.Variation(1).StepAt(1).Column, 3);
  EXPECT_FALSE(step.Selected);
  step.DeleteVariation(0);  // nothing without a selection
  EXPECT_EQ(step.VariationCount(), 2);
  // LoadVariation replaces the moves of the variation at a 0-based index and ignores an index that
  // does not exist.
  step.LoadVariation(1, "B[AA];W[BB];");
  EXPECT_EQ(step.VariationText(1), "B[AA];W[BB];");
  step.LoadVariation(2, "B[AA];");  // no such variation
  EXPECT_EQ(step.VariationCount(), 2);
}

TEST(StepList, MovesHoldABoundedNumberAndDepthOfVariations) {
  TSingleStep step(4, 4, 1);
  // Adding fails once MaxVariations, which is 156, are held; LastAdded stays on the last one that
  // was added.
  for (int i = 0; i < TSingleStep::MaxVariations; ++i) ASSERT_TRUE(step.AddVariation({}));
  EXPECT_FALSE(step.AddVariation({}));
  EXPECT_EQ(step.VariationCount(), 156);
  EXPECT_EQ(step.LastAdded, 156);

  TStepList line;
  EXPECT_FALSE(line.NewVariationHere());  // no move to branch from
  line.AppendStep(1, 1, 1);
  // Each round branches at the current step of the deepest variation. Beyond MaxDepth the branch
  // fails, and the append goes into the deepest one.
  for (int depth = 1; depth <= TSingleStep::MaxDepth + 5; ++depth) {
    EXPECT_EQ(line.NewVariationHere(), depth <= TSingleStep::MaxDepth);
    line.AppendStep(1, 1, 1);
  }
  int depth = 0;
  // Follows the active variation at each level's current step.
  for (const TStepList* l = &line; l->Active(); l = &l->StepAt(l->Position()).Variation(*l->Active())) ++depth;
  EXPECT_EQ(depth, TSingleStep::MaxDepth);
}

TEST(StepList, MarksAreAddedOnceAndClearedByAnEmptyText) {
  TSingleStep step(4, 4, 1);
  // Marks are added in three-character units that are not already there, so the repeat of "1DD" is
  // dropped; an empty text clears them all.
  step.AddMarks("0DC1DD");
  step.AddMarks("1DD");
  EXPECT_EQ(step.GetMarks(), "0DC1DD");
  step.AddMarks("AEE");
  EXPECT_EQ(step.GetMarks(), "0DC1DDAEE");
  step.AddMarks("");
  EXPECT_EQ(step.GetMarks(), "");
}

TEST(StepList, StepNamesAndLineQueries) {
  const struct {
    int column, row;
    const char* name;
  } cases[] = {
      {4, 4, "D4"},         {16, 16, "Q16"},       {21, 1, "V1"}, {0, RowPass, "PASS"}, {4, RowHandicap, "HANDI 4"},
      {0, RowWait, "WAIT"}, {0, RowXWait, "XWAIT"}};
  for (const auto& c : cases) EXPECT_EQ(TSingleStep(c.column, c.row, 1).StepName(), c.name);

  TStepList line;
  // An empty line has no last colour, no handicap and no current step.
  EXPECT_EQ(line.LastColour(), 0);
  EXPECT_EQ(line.HandicapCount(), 0);
  EXPECT_EQ(line.CurrentStepText(), "");
  line.AppendStep(3, RowHandicap, 1);
  line.AppendStep(4, 4, 2);
  // The count is read from the handicap step's column.
  EXPECT_EQ(line.HandicapCount(), 3);
  EXPECT_EQ(line.LastColour(), 2);
  EXPECT_EQ(line.CurrentStepText(), "W[DD];");
  // Extra stones are added to the current step, as a colour letter and two point letters each.
  line.AddExtraStone(5, 5, 1);
  line.AddExtraStone(0, 5, 1);  // no letter: ignored
  EXPECT_EQ(line.StepAt(2).ExtraStones, "BEE");
}

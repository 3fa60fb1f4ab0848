// A step forward lays one move on the position shown, a step back takes the
// last one back. After every step the board must hold and show what laying
// the whole path again gives: the stones, the colour to move, the captures,
// the move numbers, the position history, the reports and the picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/sysutils.h"
#include "goboard/rules/realboard.h"
#include "goboard/rules/singalboard.h"
#include "goboard/widget/board_host.h"
#include "support/pixels.h"

namespace {

// One navigation of the record: a navigation code, or entering a variation
// of the current move.
struct Op {
  enum Kind { Go, Enter } kind;
  int value;
};
constexpr Op kForward{Op::Go, TStepList::NavForward};
constexpr Op kFirst{Op::Go, TStepList::NavFirst};
constexpr Op kBack{Op::Go, TStepList::NavBack};
constexpr Op Enter(int n) { return {Op::Enter, n}; }

// The messages of a navigation but the capture totals, which a step sends
// only for its own captures.
Texts Reports(const Texts& messages) {
  Texts reports;
  for (const std::string& text : messages)
    if (!text.starts_with("22 ")) reports.push_back(text);
  return reports;
}

Texts Totals(const Texts& messages) {
  Texts totals;
  for (const std::string& text : messages)
    if (text.starts_with("22 ")) totals.push_back(text);
  return totals;
}

void ExpectSameState(TBoard& stepped, TBoard& laid, const std::string& where) {
  EXPECT_EQ(stepped.PositionText(), laid.PositionText()) << where;
  EXPECT_EQ(stepped.Rules()->NextColour, laid.Rules()->NextColour) << where;
  EXPECT_EQ(stepped.Rules()->Lifted(), laid.Rules()->Lifted()) << where;
  EXPECT_EQ(stepped.BlackCaptured(), laid.BlackCaptured()) << where;
  EXPECT_EQ(stepped.WhiteCaptured(), laid.WhiteCaptured()) << where;
  for (int row = 0; row < stepped.Size(); ++row)
    for (int column = 0; column < stepped.Size(); ++column)
      EXPECT_EQ(stepped.Numbers()->GetNumber(column, row), laid.Numbers()->GetNumber(column, row))
          << where << " at " << column << "," << row;
  EXPECT_EQ(stepped.Positions().Count(), laid.Positions().Count()) << where;
  EXPECT_EQ(stepped.Positions().Find(*stepped.Rules()), laid.Positions().Find(*laid.Rules())) << where;
  EXPECT_EQ(stepped.GetLastMovePoint().Column, laid.GetLastMovePoint().Column) << where;
  EXPECT_EQ(stepped.GetLastMovePoint().Row, laid.GetLastMovePoint().Row) << where;
  EXPECT_TRUE(SamePixels(stepped.Image(), laid.Image())) << where;
}

// Moves the record of a fresh board along `ops` without the board, so that
// nothing is laid, then takes the step `code`: the board lays the whole path.
Texts LayAndStep(BoardHost& laid, const char* moves, const std::vector<Op>& ops, int code = TStepList::NavForward) {
  laid.board.SetShowNumbers(true);
  laid.board.LoadMoves(moves);
  for (const Op& op : ops) {
    if (op.kind == Op::Enter) laid.board.Record().EnterVariation(op.value);
    else laid.board.Record().Navigate(op.value);
  }
  laid.board.PendingNotice.clear();
  laid.Take();
  laid.board.Navigate(code);
  return laid.Take();
}

// `ops` followed by `count` times `op`.
std::vector<Op> Then(std::vector<Op> ops, Op op, int count) {
  ops.insert(ops.end(), static_cast<std::size_t>(count), op);
  return ops;
}

}  // namespace

TEST(BoardStepping, EachStepShowsWhatLayingThePathAgainGives) {
  // To the end and past it, back to the start and past it, and to and fro.
  const std::vector<Op> main = Then(Then(Then(Then({kFirst, kBack}, kForward, 14), kBack, 14), kForward, 2), kBack, 1);
  struct Case {
    const char* name;
    const char* moves;
    std::vector<Op> ops;
  } cases[] = {
      // A white stone taken in the middle, a black one in the corner.
      {"captures", "B[DD];W[DE];B[CE];W[QQ];B[EE];W[QD];B[DF];W[AB];B[AA];W[BA];B[QE];W[QF];", main},
      // A ko taken, a threat answered, taken back and taken again.
      {"ko", "B[BC];W[CC];B[AB];W[BB];B[BA];W[DB];B[QQ];W[CA];B[CB];W[QD];B[QE];W[BB];B[CB];", main},
      {"passes and waits", "B[DD];W[WW];B[QQ];W[WW];B[XX];W[VV];B[DQ];W[QD];", main},
      // Four handicap stones, which the numbers do not count, and stones set
      // with moves, one of them taking a stone.
      {"setup stones", "B[Z4];W[AABKKWJJ];B[BAWSSBAB];W[CC];B[EE];", main},
      // Comments and marks on the way into a variation and to its end.
      {"variation",
       "B[DD]<C first /C>;W[QQ]<T 0DD /T>2<V W[DQ];B[QD]<C in it /C>;W[CC]; /V><V W[CC];B[DC]; /V>;B[QD];W[DQ];",
       Then(Then(Then({kFirst, kForward, Enter(1)}, kForward, 5), kBack, 6), kForward, 2)},
      // A variation inside a variation, entered from its first move.
      {"nested variation", "B[DD];W[QQ]1<V W[CC]1<V W[EE];B[FF];W[DC]; /V>;B[DC]; /V>;B[QD];",
       Then(Then({kFirst, kForward, Enter(1), kForward, Enter(1)}, kForward, 4), kBack, 6)},
  };
  for (const Case& c : cases) {
    BoardHost stepped;
    stepped.board.SetShowNumbers(true);
    stepped.board.LoadMoves(c.moves);
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
      const Op op = c.ops[i];
      const int black = stepped.board.BlackCaptured(), white = stepped.board.WhiteCaptured();
      stepped.Take();
      if (op.kind == Op::Enter) {
        stepped.board.EnterVariation(op.value);
        continue;
      }
      stepped.board.Navigate(op.value);
      const Texts messages = stepped.Take();
      if (op.value != TStepList::NavForward && op.value != TStepList::NavBack) continue;
      const std::string where = std::string(c.name) + ", navigation " + IntToStr(static_cast<int>(i + 1));

      // The same path on a board that lays it whole: its record is moved
      // there without the board, which then takes the last step.
      BoardHost laid;
      const Texts laidMessages = LayAndStep(
          laid, c.moves, std::vector<Op>(c.ops.begin(), c.ops.begin() + static_cast<std::ptrdiff_t>(i)), op.value);

      ExpectSameState(stepped.board, laid.board, where);
      EXPECT_EQ(Reports(messages), Reports(laidMessages)) << where;
      // A step tells only the totals that its own move changed, or that
      // taking it back gave back.
      Texts changed;
      if (stepped.board.BlackCaptured() != black) changed.push_back("22 B " + IntToStr(stepped.board.BlackCaptured()));
      if (stepped.board.WhiteCaptured() != white) changed.push_back("22 W " + IntToStr(stepped.board.WhiteCaptured()));
      EXPECT_EQ(Totals(messages), changed) << where;
    }
  }
}

// What changes the position shown, its numbers or its counts between two
// steps, or the record under it, makes the next step, either way, lay the
// whole path.
TEST(BoardStepping, AfterOtherChangesTheNextStepLaysThePathAgain) {
  const char* moves = "B[DD];W[DE];B[CE];W[QQ];B[EE];W[QD];B[DF];W[AB];";
  // An empty position, the numbers shown again.
  const auto clear = [](TBoard& b) {
    b.ResetPosition();
    b.SetShowNumbers(true);
  };
  struct Case {
    const char* name;
    const char* moves;
    std::function<void(TBoard&)> change;
  } cases[] = {
      {"a group lifted for counting", moves,
       [](TBoard& b) {
         b.Mode = TBoard::ModeCounting;
         b.DoRemove(1, "DD");
         b.Mode = TBoard::ModeLocal;
       }},
      {"a stone set", moves, [](TBoard& b) { b.Rules()->Play(10, 10, 1, true); }},
      // At the end of the record, where the step goes nowhere.
      {"the colour to move set", "B[DD];W[QQ];B[DQ];",
       [](TBoard& b) { b.Rules()->NextColour = 3 - b.Rules()->NextColour; }},
      {"a capture count set", moves, [](TBoard& b) { b.SetBlackCaptured(7); }},
      {"the handicap counted", "B[Z4];W[CC];B[EE];W[FF];B[GG];", [](TBoard& b) { b.Mode = TBoard::ModeLocalHandicap; }},
      // Black to move on an empty board, as after passes: only the moves
      // laid differ.
      {"the position cleared after passes", "W[WW];B[WW];W[WW];B[DD];W[QQ];", clear},
      {"the position cleared", moves, clear},
      // As many moves as the board had gone: the record stands where it
      // stood, on other moves.
      {"another record of as many moves", moves, [](TBoard& b) { b.LoadMoves("B[QQ];W[DD];B[QD];"); }},
  };
  for (const Case& c : cases)
    for (int step : {TStepList::NavForward, TStepList::NavBack}) {
      BoardHost stepped;
      stepped.board.SetShowNumbers(true);
      stepped.board.LoadMoves(c.moves);
      for (int code : {TStepList::NavFirst, TStepList::NavForward, TStepList::NavForward}) stepped.board.Navigate(code);
      c.change(stepped.board);
      const std::string record = stepped.board.Record().FullText();
      const int at = stepped.board.Record().Position();
      stepped.board.Navigate(step);

      // The record as the change left it, on a board of the same mode.
      BoardHost laid;
      laid.board.Mode = stepped.board.Mode;
      LayAndStep(laid, record.c_str(), {Op{Op::Go, at}}, step);
      ExpectSameState(stepped.board, laid.board, std::string(c.name) + (step == TStepList::NavBack ? ", back" : ""));
    }
}

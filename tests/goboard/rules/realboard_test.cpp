/*
 * Checks the rules engine through the notice texts it sends and the board it leaves. Each test
 * sets up stones, hooks a Notices sink on OnRule, plays or tests moves, and compares texts and
 * diagrams. A new move asks the owner "6" before it stands, and the owner's answer decides whether
 * it is taken back; replayed moves and suicides tested with TestMove ask nothing. The later tests
 * cover handicap placement, territory counting with lifted groups, restoring those groups by point
 * name, and the move numbers of TSingalBoard.
 */
#include "goboard/rules/realboard.h"

#include <gtest/gtest.h>

#include "goboard/board_diagram.h"
#include "goboard/notices.h"
#include "goboard/rules/rowcodes.h"
#include "goboard/rules/singalboard.h"

namespace {

using Texts = std::vector<std::string>;

// Bundles a board with the sink that records its notices; SetUp runs before OnRule is hooked, so
// texts starts empty.
struct Engine {
  TRealBoard board;
  Notices rules;

  explicit Engine(int size, std::initializer_list<const char*> rows = {}) : board(size) {
    SetUp(board, rows);
    board.OnRule = rules.Sink();
  }
};

}  // namespace

TEST(RulesEngine, AnOccupiedPointIsRefused) {
  Engine e(9, {"X"});
  const auto before = Diagram(e.board);
  EXPECT_FALSE(e.board.Play(0, 0, 2, false));
  EXPECT_FALSE(e.board.Play(0, 0, 1, true));
  EXPECT_EQ(e.rules.texts, (Texts{"1", "1"}));
  EXPECT_EQ(Diagram(e.board), before);
}

// Black at D2 takes the lone white stone at C2 and the three at E2 to G2; all four come in one
// capture text after the question.
TEST(RulesEngine, OneMoveCapturesSeveralGroups) {
  Engine e(9, {"..X.XXX..", ".XO.OOOX.", "..X.XXX.."});
  EXPECT_TRUE(e.board.Play(3, 1, 1, false));
  EXPECT_EQ(e.rules.texts, (Texts{"6", "22 W 4"}));
  // Diagram lists rows from the top, so entries 6 to 8 are the set-up rows in the order given.
  EXPECT_EQ(Diagram(e.board)[6], "..X.XXX..");
  EXPECT_EQ(Diagram(e.board)[7], ".X.X...X.");
  EXPECT_EQ(Diagram(e.board)[8], "..X.XXX..");
}

TEST(RulesEngine, WhiteCapturingBlackSaysB) {
  Engine e(5, {".O...", "OXO..", "....."});
  EXPECT_TRUE(e.board.Play(1, 0, 2, true));
  EXPECT_EQ(e.rules.texts, Texts{"22 B 1"});
}

// A lone white stone in the corner between two black ones gives "3"; white at E1 joins the four
// white stones of the first row into a chain with only black neighbours and gives "1".
TEST(RulesEngine, SuicideIsRefused) {
  const struct {
    std::initializer_list<const char*> rows;
    int column, row;
    const char* message;
  } cases[] = {
      {{"X....", ".X..."}, 0, 0, "3"},
      {{"XXXXX.", "OOOO.X"}, 4, 0, "1"},
  };
  for (const auto& c : cases) {
    Engine e(9, c.rows);
    const auto before = Diagram(e.board);
    EXPECT_FALSE(e.board.Play(c.column, c.row, 2, false));
    EXPECT_EQ(e.rules.texts, Texts{c.message});
    EXPECT_EQ(Diagram(e.board), before);
    // The engine is whole again: a later capture works.
    EXPECT_TRUE(e.board.Play(8, 8, 2, false));
  }
}

// Answered "OK 7", the engine takes the move back; the follow-up is "8 7" after a capture and "7
// 7" after a plain move.
TEST(RulesEngine, ARepeatedPositionTakesTheMoveBack) {
  Engine e(9, {".XO..", "XO.O.", ".XO.."});
  e.rules.answer = "OK 7";
  const auto before = Diagram(e.board);
  EXPECT_FALSE(e.board.Play(2, 1, 1, false));  // would take the white stone in the middle
  EXPECT_EQ(e.rules.Take(), (Texts{"6", "8 7"}));
  EXPECT_EQ(Diagram(e.board), before);

  EXPECT_FALSE(e.board.Play(6, 6, 1, false));
  EXPECT_EQ(e.rules.Take(), (Texts{"6", "7 7"}));
  EXPECT_EQ(e.board.Stone(6, 6), 0);

  e.rules.answer = "x";  // no blank: the whole answer is the index
  EXPECT_FALSE(e.board.Play(6, 6, 1, false));
  EXPECT_EQ(e.rules.Take(), (Texts{"6", "7 x"}));

  e.rules.answer = "";
  EXPECT_TRUE(e.board.Play(2, 1, 1, false));
  EXPECT_EQ(e.rules.Take(), (Texts{"6", "22 W 1"}));
}

TEST(RulesEngine, ReplayAsksNothingAndKeepsStonesWithoutLiberty) {
  Engine e(9, {"X....", ".X..."});
  EXPECT_TRUE(e.board.Play(0, 0, 2, true));
  EXPECT_TRUE(e.rules.texts.empty());
  EXPECT_EQ(e.board.Stone(0, 0), 2);
  // A stone without liberty is taken by the move that touches its group.
  EXPECT_TRUE(e.board.Play(2, 0, 2, true));
  EXPECT_TRUE(e.board.Play(0, 2, 2, true));
  // B2 leaves the black stones at A2 and B1 without a liberty, so both go in one capture of two;
  // B1 freed gives A1 a liberty.
  EXPECT_TRUE(e.board.Play(1, 1, 2, true));
  EXPECT_EQ(e.rules.texts, Texts{"22 B 2"});
  EXPECT_EQ(Diagram(e.board)[8], "O.O......");
}

TEST(RulesEngine, WithoutAnOwnerNewMovesStand) {
  TRealBoard board(9);
  EXPECT_TRUE(board.Play(4, 4, 1, false));
  EXPECT_TRUE(board.TestMove(3, 3, 2));
}

// The pass and wait rows stand for any colour without a notice and change nothing. Off-board
// points, rows 249 and 254, and colours 0 and 3 are each refused: "1" from Play, false and no text
// from TestMove, 0 from LiftGroup.
TEST(RulesEngine, CodesAndPointsOffTheBoard) {
  Engine e(9, {"X"});
  const auto before = Diagram(e.board);
  for (int row : {int(RowPass), int(RowWait), int(RowXWait)}) {
    EXPECT_TRUE(e.board.Play(0, row, 1, false));
    EXPECT_TRUE(e.board.Play(0, row, 0, false));  // whatever the colour
    EXPECT_TRUE(e.board.TestMove(0, row, 1));
  }
  EXPECT_TRUE(e.rules.texts.empty());
  const struct {
    int column, row, colour;
  } refused[] = {{-1, 0, 1}, {9, 0, 1}, {0, 9, 2}, {0, -1, 2}, {0, 249, 1}, {0, 254, 1}, {1, 1, 0}, {1, 1, 3}};
  for (const auto& r : refused) {
    EXPECT_FALSE(e.board.Play(r.column, r.row, r.colour, false));
    EXPECT_FALSE(e.board.TestMove(r.column, r.row, r.colour));
    EXPECT_EQ(e.board.LiftGroup(r.column, r.row), 0);
  }
  EXPECT_FALSE(e.board.Play(4, RowHandicap, 0, false));  // handicap stones need a colour
  EXPECT_EQ(e.rules.texts, Texts(std::size(refused) + 1, "1"));
  EXPECT_EQ(Diagram(e.board), before);
  EXPECT_THROW(TRealBoard(0), std::invalid_argument);
  EXPECT_THROW(TRealBoard(22), std::invalid_argument);
}

TEST(RulesEngine, TestingAMoveLeavesThePosition) {
  Engine e(9, {".XO..", "XO.O.", ".XO.."});
  const auto before = Diagram(e.board);
  EXPECT_TRUE(e.board.TestMove(2, 1, 1));   // a capture
  EXPECT_TRUE(e.board.TestMove(2, 1, 2));   // joins groups that keep liberties
  EXPECT_FALSE(e.board.TestMove(1, 1, 1));  // occupied
  EXPECT_EQ(Diagram(e.board), before);
  e.rules.answer = "OK 1";
  EXPECT_FALSE(e.board.TestMove(4, 4, 1));
  EXPECT_EQ(Diagram(e.board), before);
  for (const auto& text : e.rules.texts) EXPECT_EQ(text, "6");

  Engine corner(9, {"X....", ".X..."});
  EXPECT_FALSE(corner.board.TestMove(0, 0, 2));  // suicide: nothing is asked
  EXPECT_TRUE(corner.rules.texts.empty());
}

TEST(RulesEngine, HandicapStones) {
  // The far fourth line f = size - 4, the near one 3, the centre m.
  auto expected = [](int size, int stones) {
    // On 19 lines f is 15 and m is 9: four stones take the corners, five add (9,9), six put (9,3)
    // and (9,15) instead, seven add the centre again.
    const int f = size - 4, m = size / 2;
    std::vector<std::pair<int, int>> points;  // (row, column)
    const std::pair<int, int> corners[] = {{f, f}, {3, 3}, {3, f}, {f, 3}};
    for (int i = 0; i < std::min(stones, 4); ++i) points.push_back(corners[i]);
    if (stones >= 6) points.insert(points.end(), {{m, 3}, {m, f}});
    if (stones >= 8) points.insert(points.end(), {{3, m}, {f, m}});
    if (stones >= 5 && stones % 2 == 1) points.push_back({m, m});
    return points;
  };
  for (int size : {9, 18, 19}) {
    for (int stones = 0; stones <= 12; ++stones) {
      Engine e(size);
      // On 9 lines every count is refused, even 0; even sizes refuse 5 to 9; counts above 9 stand
      // but place nothing.
      const bool refused = size <= 9 || (size % 2 == 0 && stones >= 5 && stones <= 9);
      EXPECT_EQ(e.board.Play(stones, RowHandicap, 1, false), !refused) << size << " " << stones;
      EXPECT_EQ(e.rules.texts, refused ? Texts{"1"} : Texts{}) << size << " " << stones;
      TSqureBoard want(size);
      if (!refused && stones <= 9)
        for (const auto& [row, column] : expected(size, stones)) want(row, column) = 1;
      TSqureBoard grid;
      e.board.CopyGrid(grid);
      EXPECT_EQ(grid, want) << size << " " << stones;
    }
  }
  Engine four(19);
  four.board.Play(4, RowHandicap, 2, false);
  EXPECT_EQ(four.board.Stone(15, 15), 2);
  EXPECT_EQ(four.board.Stone(3, 3), 2);
  EXPECT_EQ(four.board.Stone(3, 15), 2);
  EXPECT_EQ(four.board.Stone(15, 3), 2);
}

// The grid is indexed (row, column), LiftGroup (column, row). The five empty points around the
// white stone at B5 touch only black yet stay neutral; the five of row 0 make white's 5.
TEST(RulesEngine, CountingTerritory) {
  TSqureBoard grid;
  int black = -1, white = -1;
  Engine empty(5);
  empty.board.CountTerritory(grid, black, white);
  TSqureBoard neutral(5);
  neutral.Fill(TRealBoard::Neutral);
  EXPECT_EQ(grid, neutral);
  EXPECT_EQ(black, 0);
  EXPECT_EQ(white, 0);

  Engine e(5, {".O.XO", "...XO", "XXXXO", "OOOOO", "....."});
  e.board.CountTerritory(grid, black, white);
  EXPECT_EQ(black, 0);  // the white stone inside makes the corner neutral
  EXPECT_EQ(white, 5);
  EXPECT_EQ(grid(4, 0), TRealBoard::Neutral);
  EXPECT_EQ(grid(0, 0), TRealBoard::WhiteTerritory);
  EXPECT_EQ(grid(4, 3), 1);
  EXPECT_EQ(grid(4, 4), 2);

  // Lifted, the stone counts as black territory and keeps its mark.
  EXPECT_EQ(e.board.LiftGroup(1, 4), 1);
  // Black's six are the five empty points plus the lifted stone.
  e.board.CountTerritory(grid, black, white);
  EXPECT_EQ(black, 6);
  EXPECT_EQ(white, 5);
  EXPECT_EQ(grid(4, 0), TRealBoard::BlackTerritory);
  EXPECT_EQ(grid(4, 1), TRealBoard::BlackTerritory + TRealBoard::LiftedWhite);
}

// The black chain A1 to C1 returns 1003, the white D3 and D2 return 2; Lifted() lists each group's
// points, its colour letter and '|'. RestoreAll gives the black and white counts it put back,
// joined by '$'.
TEST(RulesEngine, LiftingAndRestoringDeadGroups) {
  Engine e(19, {"...O", "...O", "XXX."});
  const auto before = Diagram(e.board);
  EXPECT_EQ(e.board.LiftGroup(0, 0), 1003);
  EXPECT_EQ(e.board.Lifted(), "A1;B1;C1;B|");
  EXPECT_EQ(e.board.LiftGroup(0, 0), 0);  // now empty
  EXPECT_EQ(e.board.LiftGroup(3, 2), 2);
  EXPECT_EQ(e.board.Lifted(), "A1;B1;C1;B|D3;D2;W|");
  EXPECT_EQ(e.board.LiftedGroupCode("D2"), 2);
  EXPECT_EQ(e.board.LiftedGroupCode("D1"), 0);
  EXPECT_EQ(e.board.RestoreGroupAt("B1"), 1003);
  EXPECT_EQ(e.board.Lifted(), "D3;D2;W|");
  EXPECT_EQ(e.board.Stone(1, 0), 1);
  EXPECT_EQ(e.board.RestoreAll(), "0$2");
  EXPECT_EQ(e.board.Lifted(), "");
  EXPECT_EQ(Diagram(e.board), before);
  EXPECT_EQ(e.board.RestoreAll(), "");

  EXPECT_EQ(e.board.LiftGroup(0, 0), 1003);
  EXPECT_EQ(e.board.RestoreAll(), "3$0");
}

TEST(RulesEngine, PointsMatchWhole) {
  Engine e(19, {"X"});
  for (int row = 1; row < 12; ++row) e.board.Play(3, row, 2, true);  // D2..D12
  e.board.LiftGroup(3, 11);
  // Only a whole point name finds a group: "D1" and "2" are parts of names in the group but match
  // none.
  EXPECT_EQ(e.board.RestoreGroupAt("D1"), 0);
  EXPECT_EQ(e.board.RestoreGroupAt("2"), 0);
  EXPECT_EQ(e.board.RestoreGroupAt(""), 0);
  EXPECT_EQ(e.board.RestoreGroupAt("D12"), 11);
}

TEST(RulesEngine, ANewPositionForgetsLiftedGroups) {
  Engine e(9, {"XX"});
  e.board.NextColour = 2;
  e.board.LiftGroup(0, 0);
  // Clear also drops the lifted list, so A1 played afterwards counts as a plain black stone.
  e.board.Clear();
  EXPECT_EQ(e.board.Lifted(), "");
  EXPECT_EQ(e.board.NextColour, 1);
  e.board.Play(0, 0, 1, true);
  TSqureBoard grid;
  int black, white;
  e.board.CountTerritory(grid, black, white);
  EXPECT_EQ(grid(0, 0), 1);
}

TEST(MoveNumbers, SetGetAndClear) {
  TSingalBoard numbers(19);
  // Numbers takes (row, column) where SetNumber and GetNumber take (column, row); an off-board
  // SetNumber is ignored.
  numbers.SetNumber(3, 15, 42);
  numbers.SetNumber(19, 0, 7);  // off the board
  EXPECT_EQ(numbers.GetNumber(3, 15), 42);
  EXPECT_EQ(numbers.Numbers(15, 3), 42);
  EXPECT_EQ(numbers.GetNumber(19, 0), 0);
  numbers.Clear();
  EXPECT_EQ(numbers.GetNumber(3, 15), 0);
}

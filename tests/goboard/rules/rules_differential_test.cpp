// The engine against plain flood fills and against GNU Go, over random
// games.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "base/random.h"
#include "base/sysutils.h"
#include "goboard/board_diagram.h"
#include "goboard/coords.h"
#include "goboard/gtp_engine.h"
#include "goboard/reference_board.h"
#include "goboard/rules/realboard.h"

namespace {

// Answers the repetition question as the board widget does: the position
// after the move against every position after an earlier move.
class PositionHistory {
public:
  explicit PositionHistory(TRealBoard& board) : board_(board) {
    board_.OnRule = [this](std::string& text) {
      if (text.rfind("22 ", 0) == 0) captures_ += StrToInt(text.substr(5));
      if (text != "6") return;
      TSqureBoard grid;
      board_.CopyGrid(grid);
      const auto found = std::find(positions_.begin(), positions_.end(), grid);
      repeated_ = found != positions_.end();
      text = repeated_ ? "OK " + std::to_string(found - positions_.begin() + 1) : "";
    };
  }
  // Call after each move that stood.
  void Record() {
    positions_.emplace_back();
    board_.CopyGrid(positions_.back());
  }
  // Whether the last question found a repetition (cleared by the call).
  bool TakeRepeated() { return std::exchange(repeated_, false); }
  int Captures() const { return captures_; }

private:
  TRealBoard& board_;
  std::vector<TSqureBoard> positions_;
  bool repeated_ = false;
  int captures_ = 0;
};

std::string Gtp(int column, int row) { return CoordLetter(column + 1) + std::to_string(row + 1); }

std::set<std::string> Stones(const TRealBoard& board, int colour) {
  std::set<std::string> stones;
  for (int row = 0; row < board.Size(); ++row)
    for (int column = 0; column < board.Size(); ++column)
      if (board.Stone(column, row) == colour) stones.insert(Gtp(column, row));
  return stones;
}

std::set<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> words;
  for (std::string w; in >> w;) words.insert(w);
  return words;
}

}  // namespace

// Replayed moves keep suicides on the board, so chains without liberty
// take part in later captures.
TEST(RulesDifferential, AgreesWithFloodFillsOnReplayAndNewMoves) {
  TRandom random(11);
  for (int size : {5, 9, 19}) {
    for (bool replay : {true, false}) {
      TRealBoard board(size);
      ReferenceBoard reference(size);
      int captured = 0;
      board.OnRule = [&captured](std::string& text) {
        if (text.rfind("22 ", 0) == 0) captured += StrToInt(text.substr(5));
        if (text == "6") text.clear();
      };
      for (int move = 0; move < 3000; ++move) {
        const int column = random.Next(size), row = random.Next(size), colour = 1 + random.Next(2);
        const bool tested = board.TestMove(column, row, colour);
        const int before = captured;
        const bool stood = board.Play(column, row, colour, replay);
        const int expected = reference.Play(column, row, colour, replay);
        ASSERT_EQ(stood, expected >= 0) << size << " move " << move;
        if (!replay) {
          ASSERT_EQ(tested, stood) << size << " move " << move;
        }
        if (stood) {
          ASSERT_EQ(captured - before, expected) << size << " move " << move;
        }
        for (int r = 0; r < size; ++r)
          for (int c = 0; c < size; ++c) ASSERT_EQ(board.Stone(c, r), reference.At(c, r)) << size << " move " << move;
        if (move % 500 == 499) {
          board.Clear();
          reference.Clear();
        }
      }
    }
  }
}

// Random games against GNU Go: after every move the legality and the whole
// position agree. Moves that our repetition rule refuses are left out (GNU
// Go knows only the simple ko).
TEST(RulesDifferential, AgreesWithGnuGo) {
  GtpEngine gnugo;
  if (!gnugo.Available()) GTEST_SKIP() << "GNU Go is not installed";
  TRandom random(5);
  int refusals = 0, repetitions = 0, captures = 0;
  const struct { int size, games, moves; } plans[] = {{9, 12, 150}, {19, 2, 500}};
  for (const auto& plan : plans) {
    ASSERT_TRUE(gnugo.Send("boardsize " + std::to_string(plan.size)));
    for (int game = 0; game < plan.games; ++game) {
      ASSERT_TRUE(gnugo.Send("clear_board"));
      TRealBoard board(plan.size);
      PositionHistory history(board);
      int colour = 1;
      for (int move = 0, tries = 0; move < plan.moves && tries < plan.moves * 4; ++tries) {
        const int column = random.Next(plan.size), row = random.Next(plan.size);
        if (board.Stone(column, row) != 0) continue;
        const bool ours = board.Play(column, row, colour, false);
        if (history.TakeRepeated()) {
          ++repetitions;
          continue;
        }
        std::string answer;
        const bool theirs =
            gnugo.Send(std::string("play ") + (colour == 1 ? "black " : "white ") + Gtp(column, row), &answer);
        ASSERT_EQ(ours, theirs) << "size " << plan.size << " move " << move << " " << Gtp(column, row) << ": "
                                << answer;
        if (!ours) {
          ++refusals;
          continue;
        }
        history.Record();
        ++move;
        colour = 3 - colour;
        gnugo.Send("list_stones black", &answer);
        ASSERT_EQ(Stones(board, 1), Words(answer)) << "size " << plan.size << " move " << move;
        gnugo.Send("list_stones white", &answer);
        ASSERT_EQ(Stones(board, 2), Words(answer)) << "size " << plan.size << " move " << move;
      }
      captures += history.Captures();
    }
  }
  // The games must have met the rules that matter.
  EXPECT_GT(refusals, 10);
  EXPECT_GT(captures, 100);
  RecordProperty("refusals", refusals);
  RecordProperty("repetitions", repetitions);
  RecordProperty("captures", captures);
}

// A move put down and taken back leaves every chain as it was, and a stone
// that IsSuicide calls suicide is one that Place leaves without a liberty
// and with nothing captured (in a chain of more stones when it joins one);
// over random positions of random games.
TEST(RulesDifferential, TakingAMoveBackRestoresTheChainsItTouched) {
  TRandom random(23);
  for (int size : {3, 5, 9}) {
    TChainBoard board(size);
    int checked = 0;
    for (int move = 0; move < 4000; ++move) {
      if (move % (size * size * 3) == 0) board.Clear();
      const int point = TChainBoard::PointOf(random.Next(size), random.Next(size));
      const auto colour = static_cast<std::uint8_t>(1 + random.Next(2));
      if (board.At(point) != TChainBoard::Empty) continue;
      const TChainBoard before = board;
      bool joins = false;
      const bool suicide = board.IsSuicide(point, colour, joins);
      const int captured = board.Place(point, colour);
      ASSERT_EQ(suicide, captured == 0 && !board.HasLiberty(point)) << size << " move " << move;
      if (suicide) {
        ASSERT_EQ(joins, board.ChainSize(point) > 1) << size << " move " << move;
      }
      board.TakeBack(point, captured);
      ASSERT_EQ(board.Hash(), before.Hash());
      for (int p = 0; p < TChainBoard::Points; ++p) {
        ASSERT_EQ(board.At(p), before.At(p));
        if (board.At(p) != TChainBoard::Black && board.At(p) != TChainBoard::White) continue;
        ASSERT_EQ(board.ChainSize(p), before.ChainSize(p)) << size << " move " << move;
        ASSERT_EQ(board.HasLiberty(p), before.HasLiberty(p)) << size << " move " << move;
      }
      ++checked;
      // Half the moves stay, suicides too, so that chains without liberty
      // and captures back and forth come up.
      if (random.Next(2) == 0) board.Place(point, colour);
    }
    EXPECT_GT(checked, 1000);
  }
}

// Small boards, where positions repeat often: a move refused as a
// repetition is taken back, and the chains it touched go on capturing as
// the flood fills do.
TEST(RulesDifferential, AgreesWithFloodFillsAfterRepetitionsAreTakenBack) {
  TRandom random(31);
  int repetitions = 0;
  for (int size : {2, 3, 4}) {
    for (int game = 0; game < 40; ++game) {
      TRealBoard board(size);
      PositionHistory history(board);
      ReferenceBoard reference(size);
      for (int move = 0; move < 200; ++move) {
        const int column = random.Next(size), row = random.Next(size), colour = 1 + random.Next(2);
        const int capturesBefore = history.Captures();
        const bool stood = board.Play(column, row, colour, false);
        if (history.TakeRepeated()) {
          ++repetitions;
          ASSERT_FALSE(stood);
        } else {
          const int expected = reference.Play(column, row, colour, false);
          ASSERT_EQ(stood, expected >= 0) << size << " move " << move;
          if (stood) {
            ASSERT_EQ(history.Captures() - capturesBefore, expected);
          }
        }
        if (stood) history.Record();
        for (int r = 0; r < size; ++r)
          for (int c = 0; c < size; ++c) ASSERT_EQ(board.Stone(c, r), reference.At(c, r)) << size << " move " << move;
      }
    }
  }
  EXPECT_GT(repetitions, 50);
}

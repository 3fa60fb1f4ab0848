// The rules engine on 19 lines: replaying long records with many captures,
// playing them as new moves with the whole-board repetition question
// answered from the position history, and random playouts of new moves.
// Each is measured beside its peer, in the same run: a board written for
// the bench from the rules (independent_board.h), which shares no code with
// the engine and does the same work: chains, captures, refusal of suicide,
// and whole-board repetition from the positions of the line. Before
// anything is timed the peer must agree with the engine on every move of
// the records and of random games, refusals and repetitions included.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/random.h"
#include "goboard/coords.h"
#include "goboard/record/movetext.h"
#include "goboard/record/steplist.h"
#include "goboard/rules/positionhistory.h"
#include "goboard/rules/realboard.h"
#include "independent_board.h"

namespace {

constexpr int kSize = 19;

struct TMove {
  int column, row, colour;
};
using TRecord = std::vector<TMove>;

// Best time of a few runs, in nanoseconds per move.
double NsPerMove(const std::function<long()>& run) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    const long moves = run();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / static_cast<double>(moves));
  }
  return best;
}

void Report(const char* what, double engine, double peer) {
  std::printf("%-36s engine %7.1f ns/move %6.2f M moves/s | independent board %7.1f ns/move | ratio %.2f\n", what,
              engine, 1e3 / engine, peer, engine / peer);
}

// Games of up to `length` legal moves, most of them next to the move before,
// so that groups fight and die. A position that repeats an earlier one is
// refused, as the reader refuses it; a side that finds no move in many
// tries passes, and a game where neither side finds one ends early.
std::vector<TRecord> MakeRecords(int count, int length, int& captures) {
  TRandom random(2024);
  std::vector<TRecord> records;
  captures = 0;
  for (int game = 0; game < count; ++game) {
    TRealBoard board(kSize);
    TPositionHistory history;
    board.OnRule = [&](std::string& text) {
      if (text == "6") text = history.Answer(board);
      else if (text.rfind("22 ", 0) == 0) captures += std::stoi(text.substr(5));
    };
    TRecord record;
    TMove last{kSize / 2, kSize / 2, 2};
    int colour = 1;
    for (int misses = 0, passes = 0; static_cast<int>(record.size()) < length && passes < 2;) {
      TMove move{random.Next(kSize), random.Next(kSize), colour};
      if (random.Next(10) < 7) {
        move.column = std::clamp(last.column + random.Next(5) - 2, 0, kSize - 1);
        move.row = std::clamp(last.row + random.Next(5) - 2, 0, kSize - 1);
      }
      if (board.Play(move.column, move.row, colour, false)) {
        history.Push(board);
        record.push_back(move);
        last = move;
        misses = passes = 0;
        colour = 3 - colour;
      } else if (++misses == 2000) {
        misses = 0;
        ++passes;
        colour = 3 - colour;
      }
    }
    records.push_back(record);
  }
  return records;
}

long ReplayEngine(const std::vector<TRecord>& records) {
  static TRealBoard board(kSize);
  static long sink = 0;
  board.OnRule = [](std::string& text) { sink += static_cast<long>(text.size()); };
  long moves = 0;
  for (int pass = 0; pass < 20; ++pass)
    for (const TRecord& record : records) {
      board.Clear();
      for (const TMove& m : record) sink += board.Play(m.column, m.row, m.colour, true);
      moves += static_cast<long>(record.size());
    }
  return moves;
}

long ReplayPeer(const std::vector<TRecord>& records) {
  static IndependentBoard board;
  static long sink = 0;
  long moves = 0;
  for (int pass = 0; pass < 20; ++pass)
    for (const TRecord& record : records) {
      board.Clear();
      for (const TMove& m : record) sink += board.Play(m.column, m.row, m.colour, true);
      moves += static_cast<long>(record.size());
    }
  return moves;
}

// The records as new moves, each asking whether its position repeats an
// earlier one, answered from the positions after the earlier moves.
long PlayAsking(const std::vector<TRecord>& records) {
  static TRealBoard board(kSize);
  static TPositionHistory history;
  static long sink = 0;
  board.OnRule = [](std::string& text) {
    if (text == "6") text = history.Answer(board);
  };
  long moves = 0;
  for (const TRecord& record : records) {
    board.Clear();
    history.Clear();
    for (const TMove& m : record) {
      sink += board.Play(m.column, m.row, m.colour, false);
      history.Push(board);
    }
    moves += static_cast<long>(record.size());
  }
  return moves;
}

long PlayPeer(const std::vector<TRecord>& records) {
  static IndependentBoard board;
  static IndependentBoard::History history;
  static long sink = 0;
  long moves = 0;
  for (const TRecord& record : records) {
    board.Clear();
    history.Clear();
    for (const TMove& m : record) {
      sink += board.Play(m.column, m.row, m.colour, false, &history);
      history.Push(board);
    }
    moves += static_cast<long>(record.size());
  }
  return moves;
}

bool SamePosition(const TRealBoard& engine, const IndependentBoard& peer) {
  for (int row = 0; row < kSize; ++row)
    for (int column = 0; column < kSize; ++column)
      if (engine.Stone(column, row) != peer.At(column, row)) return false;
  return true;
}

// Plays the moves on both boards as new moves, each asking the repetition
// question from its own history; stops the program at the first move on
// which they differ.
void CheckAgreement(const char* what, const TRecord& moves) {
  TRealBoard engine(kSize);
  TPositionHistory engineHistory;
  engine.OnRule = [&](std::string& text) {
    if (text == "6") text = engineHistory.Answer(engine);
  };
  IndependentBoard peer;
  IndependentBoard::History peerHistory;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const TMove& m = moves[i];
    const bool stood = engine.Play(m.column, m.row, m.colour, false);
    const bool peerStood = peer.Play(m.column, m.row, m.colour, false, &peerHistory) >= 0;
    if (stood) engineHistory.Push(engine);
    if (peerStood) peerHistory.Push(peer);
    if (stood != peerStood || !SamePosition(engine, peer)) {
      std::fprintf(stderr, "the independent board differs from the engine on move %zu of %s\n", i + 1, what);
      std::exit(1);
    }
  }
}

// The move texts of the records, as a board replays them from its record.
std::vector<std::string> MoveTexts(const std::vector<TRecord>& records) {
  std::vector<std::string> texts;
  for (const TRecord& record : records) {
    TStepList line;
    for (const TMove& m : record) line.AppendStep(m.column + 1, m.row + 1, m.colour);
    texts.push_back(line.FullText());
  }
  return texts;
}

template <typename Board>
long ReplayTexts(Board& board, const std::vector<std::string>& texts) {
  static long sink = 0;
  long moves = 0;
  for (int pass = 0; pass < 20; ++pass)
    for (const std::string& text : texts) {
      board.Clear();
      std::string_view rest = text;
      while (!rest.empty()) {
        const std::string_view token = CutMoveToken(rest);
        sink += board.Play(LetterToCoord(token[2]) - 1, LetterToCoord(token[3]) - 1, token[0] == 'B' ? 1 : 2, true);
        ++moves;
      }
    }
  return moves;
}

// Random new moves until the board is full of refusals; `play` answers
// whether a move stood.
template <typename Board, typename PlayFn>
long Playouts(Board& board, PlayFn play) {
  TRandom random(99);
  long moves = 0;
  for (int game = 0; game < 40; ++game) {
    board.Clear();
    int colour = 1;
    for (int tries = 0, misses = 0; tries < 600 && misses < 50; ++tries) {
      const int column = random.Next(kSize), row = random.Next(kSize);
      if (play(board, column, row, colour)) {
        ++moves;
        misses = 0;
        colour = 3 - colour;
      } else {
        ++misses;
      }
    }
  }
  return moves;
}

}  // namespace

int main() {
  std::printf(
      "peer: a board written from the rules for this bench (chains, captures, suicide refused, whole-board\n"
      "repetition by hash and stones); ratio engine / peer, below 1 when the engine is faster\n");
  int captures = 0;
  const std::vector<TRecord> records = MakeRecords(50, 300, captures);
  {
    // Random moves of both colours, many refused: suicide, and positions
    // that repeat (kos taken back at once).
    TRandom random(7);
    TRecord moves;
    for (int i = 0; i < 20000; ++i) moves.push_back({random.Next(kSize), random.Next(kSize), 1 + random.Next(2)});
    CheckAgreement("random moves", moves);
    for (const TRecord& record : records) CheckAgreement("a record", record);
  }
  std::printf("%zu records of 300 moves on %d lines, %d stones captured in all\n", records.size(), kSize, captures);

  Report("replay of 300-move records", NsPerMove([&] { return ReplayEngine(records); }),
         NsPerMove([&] { return ReplayPeer(records); }));

  int longCaptures = 0;
  const std::vector<TRecord> longRecords = MakeRecords(10, 1500, longCaptures);
  std::size_t longMoves = 0;
  for (const TRecord& record : longRecords) longMoves += record.size();
  std::printf("%zu records of %zu moves on average, %d stones captured in all\n", longRecords.size(),
              longMoves / longRecords.size(), longCaptures);
  Report("long records, repetition asked", NsPerMove([&] { return PlayAsking(longRecords); }),
         NsPerMove([&] { return PlayPeer(longRecords); }));

  TRealBoard engine(kSize);
  engine.OnRule = [](std::string&) {};
  IndependentBoard peer;
  const std::vector<std::string> texts = MoveTexts(records);
  Report("replay from the record's move text", NsPerMove([&] { return ReplayTexts(engine, texts); }),
         NsPerMove([&] { return ReplayTexts(peer, texts); }));

  engine.OnRule = [](std::string& text) {
    if (text == "6") text.clear();
  };
  Report("random playouts (new moves)", NsPerMove([&] {
           return Playouts(engine, [](TRealBoard& b, int c, int r, int colour) { return b.Play(c, r, colour, false); });
         }),
         NsPerMove([&] {
           return Playouts(
               peer, [](IndependentBoard& b, int c, int r, int colour) { return b.Play(c, r, colour, false) >= 0; });
         }));
  return 0;
}

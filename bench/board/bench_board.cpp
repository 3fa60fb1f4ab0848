// The board on 19 lines, each part beside a peer measured in the same run:
// - long records played move by move with whole-board repetition checks:
//   the position history against the history an engine commonly keeps (the
//   earlier positions with a hash map from their Zobrist hashes), for
//   records of 300, 3,000 and 10,000 moves; once
//   with one history kept across the runs, as a board keeps its own, and
//   once with a fresh history (and fresh peer memory) for every run, the
//   memory freed before given back to the system, as the first board of a
//   new reader starts;
// - the board replaying a whole record to its last move, per move;
// - the board stepping forward late in a long record against stepping
//   early in it, and against laying the path again where it stands,
//   without its picture, whose cost follows the stones on the board and
//   not the moves before them; and stepping back the same way;
// - the whole-board repaint of 300 shaded stones against the same picture
//   drawn with plain QPainter ellipses, and against one frame at 60 Hz.
#include <malloc.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/random.h"
#include "base/sysutils.h"
#include "goboard/record/steplist.h"
#include "goboard/rules/positionhistory.h"
#include "goboard/rules/realboard.h"
#include "goboard/widget/board.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr int kSize = 19;
constexpr double kFrameMs = 1000.0 / 60;

struct TMove {
  int column, row, colour;  // 0-based; row 250 for a pass
};
using TRecord = std::vector<TMove>;

// Best time of a few runs of `run` after one to warm up; `run` gives how
// many items it did, `prepare` runs untimed before each. In nanoseconds per
// item.
double NsPer(
    int rounds, const std::function<long()>& run, const std::function<void()>& prepare = [] {}) {
  run();  // warm up
  double best = 1e300;
  for (int round = 0; round < rounds; ++round) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    const long items = run();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / static_cast<double>(items));
  }
  return best;
}

// A game of `length` moves that stood under the repetition rule: random
// legal points, a pass when none is found. Long random games without the
// rule against filling one's own eyes keep capturing, so they go on.
TRecord MakeGame(int length, std::uint64_t seed) {
  TRandom random(seed);
  TRealBoard board(kSize);
  TPositionHistory history;
  board.OnRule = [&](std::string& text) {
    if (text == "6") text = history.Answer(board);
  };
  TRecord game;
  int colour = 1;
  while (static_cast<int>(game.size()) < length) {
    TMove move{0, 250, colour};
    for (int tries = 0; tries < 200; ++tries) {
      const int column = random.Next(kSize), row = random.Next(kSize);
      if (board.Stone(column, row) == 0 && board.Play(column, row, colour, false)) {
        move = {column, row, colour};
        break;
      }
    }
    history.Push(board);
    game.push_back(move);
    colour = 3 - colour;
  }
  return game;
}

// Plays a game as new moves on the engine, answering its repetition
// question with `answer`; `after` keeps the position of each move.
template <typename Answer, typename After>
long PlayGame(const TRecord& game, Answer answer, After after) {
  TRealBoard board(kSize);
  board.OnRule = [&](std::string& text) {
    if (text == "6") text = answer(board);
  };
  for (const TMove& m : game) {
    board.Play(m.column, m.row, m.colour, false);
    after(board);
  }
  return static_cast<long>(game.size());
}

// Plays a game with the history, answering from it and keeping each new
// position in it.
long PlayWith(TPositionHistory& history, const TRecord& game) {
  return PlayGame(
      game, [&](const TRealBoard& board) { return history.Answer(board); },
      [&](const TRealBoard& board) { history.Push(board); });
}

// One history for every game, cleared in between, as a board keeps its
// own across replays.
long PlayWithHistory(const TRecord& game) {
  static TPositionHistory history;
  history.Clear();
  return PlayWith(history, game);
}

long PlayWithFreshHistory(const TRecord& game) {
  TPositionHistory history;
  return PlayWith(history, game);
}

// The way an engine commonly keeps its history: the stones of every
// earlier position, and a hash map from each position's Zobrist hash to
// the positions with it, compared stone by stone when the hashes agree.
struct HashedHistory {
  std::vector<std::array<std::uint8_t, TChainBoard::Points>> positions;
  std::unordered_multimap<std::uint64_t, int> byHash;
  void Clear() {
    positions.clear();
    byHash.clear();
  }
};

long PlayWithHashMap(HashedHistory& history, const TRecord& game) {
  history.Clear();
  return PlayGame(
      game,
      [&](const TRealBoard& board) {
        int first = 0;
        auto [from, to] = history.byHash.equal_range(board.Hash());
        for (auto it = from; it != to; ++it)
          if (history.positions[static_cast<std::size_t>(it->second)] == board.StoneBytes() &&
              (first == 0 || it->second + 1 < first))
            first = it->second + 1;
        return first == 0 ? std::string() : "OK " + IntToStr(first);
      },
      [&](const TRealBoard& board) {
        history.byHash.emplace(board.Hash(), static_cast<int>(history.positions.size()));
        history.positions.push_back(board.StoneBytes());
      });
}

long PlayWithHashMapKept(const TRecord& game) {
  static HashedHistory history;
  return PlayWithHashMap(history, game);
}

long PlayWithHashMapFresh(const TRecord& game) {
  HashedHistory history;
  return PlayWithHashMap(history, game);
}

std::string MoveText(const TRecord& game) {
  TStepList line;
  for (const TMove& m : game) {
    if (m.row == 250) line.AppendStep(0, 250, m.colour);
    else line.AppendStep(m.column + 1, m.row + 1, m.colour);
  }
  return line.FullText();
}

// 300 stones without captures: rows of alternating colours with gaps.
std::string ThreeHundredStones() {
  TStepList line;
  int placed = 0;
  for (int row = 1; row <= kSize && placed < 300; ++row)
    for (int column = 1; column <= kSize && placed < 300; ++column)
      if ((row * 7 + column * 3) % 6 != 0) line.AppendStep(column, row, (row + column) % 2 + 1), ++placed;
  return line.FullText();
}

// The same picture with plain QPainter: wood, lines, star points and 300
// ellipses in the stones' colours.
void PaintWithQPainter(QImage& image, const TBoard& board) {
  const int step = board.Step(), offset = board.Offset();
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(255, 255, 0));
  p.setPen(Qt::black);
  const int first = step + step / 2 - offset, last = kSize * step + step / 2 - offset;
  for (int g = 1; g <= kSize; ++g) {
    const int at = g * step + step / 2 - offset;
    p.drawLine(at, first, at, last);
    p.drawLine(first, at, last, at);
  }
  p.setBrush(Qt::black);
  for (int a : {4, 10, 16})
    for (int b : {4, 10, 16}) p.drawEllipse(QPoint(a * step + step / 2, b * step + step / 2), 3, 3);
  const std::string position = const_cast<TBoard&>(board).PositionText();
  const int half = board.BlackStone().Width() / 2;
  for (int row = 0; row < kSize; ++row)
    for (int column = 0; column < kSize; ++column) {
      const char stone = position[static_cast<std::size_t>(row * kSize + column)];
      if (stone == '0') continue;
      p.setBrush(stone == '1' ? Qt::black : Qt::white);
      const int x = (column + 1) * step + step / 2 - offset, y = (kSize - row) * step + step / 2 - offset;
      p.drawEllipse(QRect(x - half, y - half, 2 * half, 2 * half));
    }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);

  // The first work of the program runs slower (the allocator's first pages):
  // play a long game once before anything is measured.
  PlayWithHistory(MakeGame(3000, 1));

  std::printf("Repetition checks on new moves, 19 lines (ns a move):\n");
  for (int length : {300, 3000, 10000}) {
    const TRecord game = MakeGame(length, 7 + static_cast<std::uint64_t>(length));
    const auto passes = std::count_if(game.begin(), game.end(), [](const TMove& m) { return m.row == 250; });
    std::printf("  (a game of %d moves, %ld passes)\n", length, static_cast<long>(passes));
    const int rounds = length > 3000 ? 2 : 5;
    const double kept = NsPer(rounds, [&] { return PlayWithHistory(game); });
    const double keptPeer = NsPer(rounds, [&] { return PlayWithHashMapKept(game); });
    std::printf("  %6d moves   history kept  %8.0f ns   hash map %10.0f ns   ratio %.3f\n", length, kept, keptPeer,
                kept / keptPeer);
    const auto giveBack = [] { malloc_trim(0); };
    const double fresh = NsPer(
        rounds, [&] { return PlayWithFreshHistory(game); }, giveBack);
    const double freshPeer = NsPer(
        rounds, [&] { return PlayWithHashMapFresh(game); }, giveBack);
    std::printf("  %6d moves   history fresh %8.0f ns   hash map %10.0f ns   ratio %.3f\n", length, fresh, freshPeer,
                fresh / freshPeer);
  }

  std::printf("The board playing a record as new moves, picture and all (us a move):\n");
  for (int length : {300, 3000, 10000}) {
    const TRecord game = MakeGame(length, 7 + static_cast<std::uint64_t>(length));
    const double us =
        NsPer(1,
              [&] {
                TBoard board;
                board.SetBoardSize(kSize);
                board.SetWidth(361);
                for (const TMove& m : game)
                  board.PlayMove(m.row == 250 ? std::string("PASS") : PointText({m.column + 1, m.row + 1}));
                return static_cast<long>(board.Record().Count());
              }) /
        1e3;
    std::printf("  %6d moves   %8.1f us\n", length, us);
  }

  std::printf("The board replaying a record to its last move (ns a move):\n");
  for (int length : {300, 3000, 10000}) {
    TBoard board;
    board.SetBoardSize(kSize);
    board.SetWidth(361);
    board.LoadMoves(MoveText(MakeGame(length, 7 + static_cast<std::uint64_t>(length))));
    const double ns = NsPer(3, [&] {
      board.Navigate(TStepList::NavLast);
      return static_cast<long>(length);
    });
    std::printf("  %6d moves   %8.0f ns, %zu positions kept\n", length, ns,
                static_cast<std::size_t>(board.Positions().Count()));
  }

  for (const int code : {TStepList::NavForward, TStepList::NavBack}) {
    const bool back = code == TStepList::NavBack;
    std::printf("The board stepping %s, without its picture (us a step):\n", back ? "back" : "forward");
    for (int length : {300, 3000, 10000, 20000}) {
      TBoard board;
      board.DrawWhenShown();
      board.SetBoardSize(kSize);
      board.SetWidth(361);
      board.LoadMoves(MoveText(MakeGame(length, 7 + static_cast<std::uint64_t>(length))));
      constexpr int kSteps = 100;
      // The steps from `from` on; the board shows `from` before they start.
      const auto steps = [&](int from) {
        return NsPer(
                   3,
                   [&] {
                     for (int i = 0; i < kSteps; ++i) board.Navigate(code);
                     return static_cast<long>(kSteps);
                   },
                   [&] { board.Navigate(from); }) /
               1e3;
      };
      const double early = steps(back ? kSteps : 1), late = steps(back ? length : length - kSteps);
      const double laid = NsPer(3,
                                [&] {
                                  board.Navigate(-1);
                                  return 1L;
                                }) /
                          1e3;
      std::printf(
          "  %6d moves   the first %d %6.3f us   the last %d %6.3f us   ratio %.2f   the last laid again %8.1f us"
          " (%.0f steps)\n",
          length, kSteps, early, kSteps, late, late / early, laid, laid / late);
    }
  }

  std::printf("Whole-board repaint, 300 shaded stones (ms):\n");
  for (int width : {361, 760}) {
    TBoard board;
    board.SetBoardSize(kSize);
    board.SetWidth(width);
    board.SetStoneStyle(1);
    board.LoadMoves(ThreeHundredStones());
    board.Navigate(TStepList::NavLast);
    TBitmap host(width, width);
    const double ours = NsPer(20,
                              [&] {
                                for (int i = 0; i < 10; ++i) {
                                  board.Repaint();
                                  board.DrawTo(host.Canvas(), 0, 0);
                                }
                                return 10L;
                              }) /
                        1e6;
    QImage image(width, width, QImage::Format_RGB32);  // QPainter's fastest
    const double peer = NsPer(20,
                              [&] {
                                for (int i = 0; i < 10; ++i) PaintWithQPainter(image, board);
                                return 10L;
                              }) /
                        1e6;
    std::printf("  %3d px   board %6.3f ms   QPainter ellipses %6.3f ms   ratio %.2f   %.1f%% of a 60 Hz frame\n",
                width, ours, peer, ours / peer, 100 * ours / kFrameMs);

    // A step to the 300th move as the user sees it: the record moves, the
    // rules replay the path, the picture is painted and the host copies it.
    const double move = NsPer(20,
                              [&] {
                                for (int i = 0; i < 10; ++i) {
                                  board.Navigate(TStepList::NavBack);
                                  board.Navigate(TStepList::NavForward);
                                  board.DrawTo(host.Canvas(), 0, 0);
                                }
                                return 20L;
                              }) /
                        1e6;
    std::printf("  %3d px   a step shown with 300 stones: %.3f ms (%.1f%% of a frame)\n", width, move,
                100 * move / kFrameMs);
  }
  return 0;
}

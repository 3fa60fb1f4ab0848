// TRealBoard: counting a finished game: lifting dead groups, putting them back, and
// the territory of the empty regions.
#include "base/sysutils.h"
#include "goboard/coords.h"
#include "goboard/rules/realboard.h"

namespace {

// Points index a grid with a one-point border and Width points per row, so the remainder and the
// quotient, each less one, are the 0-based column and row.
int ColumnOf(int point) { return point % TChainBoard::Width - 1; }
int RowOf(int point) { return point / TChainBoard::Width - 1; }

// Calls `visit` with every entry of a lifted list (without its "|") and
// the entry's start; stops when `visit` gives true.
template <typename Visit>
void ForEachEntry(std::string_view lifted, Visit visit) {
  // A trailing '|' ends the walk. In "D4;D5;B|Q16;W|" the entries are "D4;D5;B" at 0 and "Q16;W"
  // at 8, after which start is 14, the string's size.
  for (std::size_t start = 0; start < lifted.size();) {
    std::size_t end = lifted.find('|', start);
    if (end == std::string_view::npos) end = lifted.size();
    if (visit(lifted.substr(start, end - start), start)) return;
    start = end + 1;
  }
}

// Calls `visit` with the 0-based column and row of every point of a point
// list such as "D4;D5;".
template <typename Visit>
void ForEachPoint(std::string_view list, Visit visit) {
  for (std::size_t at = 0;;) {
    const std::size_t semi = list.find(';', at);
    if (semi == std::string_view::npos) return;
    int row;
    // A point needs its letter and at least one digit. The colour letter after the last ';' has no
    // ';' of its own, so it is never visited. "Q16;" gives row 15 and the letter's column less
    // one.
    if (semi - at >= 2 && TryStrToInt(list.substr(at + 1, semi - at - 1), row))
      visit(LetterToCoord(list[at]) - 1, row - 1);
    at = semi + 1;
  }
}

int GroupCode(std::string_view entry) {
  int stones = 0;
  for (char c : entry) stones += c == ';';
  // The entry must not be empty; "D4;D5;B" gives 2 + 1000 = 1002.
  return stones + (entry.back() == 'B' ? TRealBoard::BlackGroup : 0);
}

}  // namespace

std::string TRealBoard::PointText(int point) const {
  return CoordLetter(ColumnOf(point) + 1) + IntToStr(RowOf(point) + 1) + ";";
}

// Depth first from the point, neighbours in the order column - 1,
// column + 1, row - 1, row + 1; each stone is listed when first reached.
void TRealBoard::CollectGroup(int point, std::string& list, std::array<bool, TChainBoard::Points>& seen) const {
  // Marking before the recursion keeps any stone from being listed twice; the recursion can go as
  // deep as the group has stones.
  seen[point] = true;
  list += PointText(point);
  for (int d : TChainBoard::Neighbours) {
    const int q = point + d;
    if (!seen[q] && board_.At(q) == board_.At(point)) CollectGroup(q, list, seen);
  }
}

int TRealBoard::LiftGroup(int column, int row) {
  if (!OnBoard(column, row)) return 0;
  const int point = TChainBoard::PointOf(column, row);
  const std::uint8_t colour = board_.At(point);
  if (colour == TChainBoard::Empty) return 0;
  std::string list;
  std::array<bool, TChainBoard::Points> seen{};
  CollectGroup(point, list, seen);
  // Only the collected stones are marked, so exactly the group empties; Rebuild then follows the
  // raw Sets, as in SetStones.
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (seen[i]) board_.Set(static_cast<int>(i), TChainBoard::Empty);
  board_.Rebuild();
  list += colour == TChainBoard::Black ? 'B' : 'W';
  lifted_ += list + "|";
  return GroupCode(list);
}

// Start of the oldest entry of Lifted that lists the point (matched as a
// whole point, so D1 is not found in D12;), and the entry's length without
// its "|"; npos when none does.
std::size_t TRealBoard::FindLifted(std::string_view point, std::size_t& length) const {
  std::size_t found = std::string::npos;
  if (point.empty()) return found;
  const std::string wanted = std::string(point) + ";";
  // Entries are searched oldest first, and the first whole match stops the walk.
  ForEachEntry(lifted_, [&](std::string_view entry, std::size_t start) {
    for (std::size_t at = entry.find(wanted); at != std::string_view::npos; at = entry.find(wanted, at + 1))
      if (at == 0 || entry[at - 1] == ';') {
        found = start;
        length = entry.size();
        return true;
      }
    return false;
  });
  return found;
}

int TRealBoard::LiftedGroupCode(std::string_view point) const {
  std::size_t length;
  const std::size_t start = FindLifted(point, length);
  return start == std::string::npos ? 0 : GroupCode(std::string_view(lifted_).substr(start, length));
}

void TRealBoard::PutStones(std::string_view entry, std::uint8_t colour) {
  ForEachPoint(entry, [&](int column, int row) {
    if (OnBoard(column, row)) board_.Set(TChainBoard::PointOf(column, row), colour);
  });
  board_.Rebuild();
}

int TRealBoard::RestoreGroupAt(std::string_view point) {
  std::size_t length;
  const std::size_t start = FindLifted(point, length);
  if (start == std::string::npos) return 0;
  // The entry is copied before the erase, which takes its '|' along (length + 1).
  const std::string entry = lifted_.substr(start, length);
  lifted_.erase(start, length + 1);
  PutStones(entry, entry.back() == 'B' ? TChainBoard::Black : TChainBoard::White);
  return GroupCode(entry);
}

std::string TRealBoard::RestoreAll() {
  if (lifted_.empty()) return {};
  int black = 0, white = 0;
  while (!lifted_.empty()) {
    lifted_.pop_back();  // the "|" of the newest entry
    // Entries come off newest first. "D4;D5;B|Q16;W|" first yields "Q16;W" (bar at 7, start 8),
    // then "D4;D5;B" from 0, giving "2$1"; % BlackGroup drops the colour part of each code.
    const std::size_t bar = lifted_.rfind('|');
    const std::size_t start = bar == std::string::npos ? 0 : bar + 1;
    const std::string entry = lifted_.substr(start);
    lifted_.erase(start);
    const bool isBlack = entry.back() == 'B';
    PutStones(entry, isBlack ? TChainBoard::Black : TChainBoard::White);
    (isBlack ? black : white) += GroupCode(entry) % BlackGroup;
  }
  return IntToStr(black) + "$" + IntToStr(white);
}

void TRealBoard::CountTerritory(TSqureBoard& grid, int& black, int& white) const {
  CopyGrid(grid);
  black = white = 0;
  // The value 255 marks empty points already queued, so no point joins two regions or is counted
  // twice.
  constexpr std::uint8_t kInRegion = 255;
  // Points are kept as row * Size() + column, at most 440 on 21 lines, which an int16 holds;
  // region is filled only as far as count.
  std::array<std::int16_t, TChainBoard::MaxSize * TChainBoard::MaxSize> region;
  for (int column = 0; column < Size(); ++column)
    for (int row = 0; row < Size(); ++row) {
      if (grid(row, column) != 0) continue;
      int count = 0;
      bool bordersBlack = false, bordersWhite = false, bordersOther = false;
      grid(row, column) = kInRegion;
      region[count++] = static_cast<std::int16_t>(row * Size() + column);
      for (int i = 0; i < count; ++i) {
        const int r = region[i] / Size(), c = region[i] % Size();
        const int next[4][2] = {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r + 1, c}};
        for (const auto& [nr, nc] : next) {
          if (!OnBoard(nc, nr)) continue;
          const std::uint8_t code = grid(nr, nc);
          if (code == 0) {
            grid(nr, nc) = kInRegion;
            region[count++] = static_cast<std::int16_t>(nr * Size() + nc);
          } else if (code == TChainBoard::Black) {
            bordersBlack = true;
          } else if (code == TChainBoard::White) {
            bordersWhite = true;
          } else if (code != kInRegion) {
            bordersOther = true;
          }
        }
      }
      std::uint8_t code = Neutral;
      // A region is territory only when it touches stones of one colour and no other code.
      // Touching both colours, or no stones at all as on an empty board, leaves it Neutral.
      if (bordersBlack && !bordersWhite && !bordersOther) {
        code = BlackTerritory;
        black += count;
      } else if (bordersWhite && !bordersBlack && !bordersOther) {
        code = WhiteTerritory;
        white += count;
      }
      for (int i = 0; i < count; ++i) grid(region[i] / Size(), region[i] % Size()) = code;
    }
  // Lifted stones are off the board, so their points were counted as empty. The lifted code is
  // added on top: a lifted white stone inside black territory gives 10 + 120 = 130.
  ForEachEntry(lifted_, [&](std::string_view entry, std::size_t) {
    const std::uint8_t extra = entry.back() == 'B' ? LiftedBlack : LiftedWhite;
    ForEachPoint(entry, [&](int column, int row) {
      if (OnBoard(column, row)) grid(row, column) = static_cast<std::uint8_t>(grid(row, column) + extra);
    });
    return false;
  });
}

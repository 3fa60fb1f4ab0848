#pragma once
// The moves of a record that the board leaves off when it lays a line's
// path again (after every navigation): a stone on a taken point or off the
// board, a handicap the board cannot take, extra stones on taken points.
// The board drops them without a word; the page shows a position that the
// record does not describe.
#include <string>
#include <vector>

class TQipu;
class TSingleStep;

// Each as "place: what", the place after its file line ("line 12: ") when
// `moveLines` (MoveFileLines of the record's file) knows it; empty when
// every move of every line and variation goes on the board.
std::vector<std::string> ReplayProblems(const TQipu& record, const std::vector<std::vector<int>>& moveLines = {});

// Why the board cannot take a handicap of `stones` stones on `size` lines.
std::string HandicapRefusal(int stones, int size);

// Why a move is refused, in the words of `qipu play` and `boardpicture`.
inline constexpr const char* kOffBoard = "the point is off the board";
inline constexpr const char* kTaken = "the point is taken";
// A refused move as those tools name it: its place, colour and point, then
// the reason ("move 3 B KK refused: the point is off the board").
std::string RefusedMove(const std::string& place, const TSingleStep& step, int size, const std::string& reason);

// The moves of the record's main line that the board leaves off, each as
// RefusedMove names it (an extra stone left out is named with its move),
// with the numbers of the moves whose stone or handicap it refuses.
struct TMainLineRefusals {
  std::vector<std::string> Lines;
  std::vector<int> Moves;
};
TMainLineRefusals MainLineRefusals(const TQipu& record);

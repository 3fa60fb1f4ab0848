#pragma once
// Board points as texts: the column letter followed by the row as a decimal
// number ("D4", the row counted from the bottom) or as a letter (the
// two-letter record form "DD"). Points come from records, scripts and the
// game server, so reading checks them against the board's lines. The
// board's left margin numbers its lines the other way, from the top.
#include <optional>
#include <string>
#include <string_view>

struct TBoardPoint {
  int Column = 0;  // 1-based, left to right
  int Row = 0;     // 1-based, bottom to top
  friend bool operator==(const TBoardPoint&, const TBoardPoint&) = default;
};

// "D4": a column letter and a decimal row; nothing unless both lie in
// 1..size.
std::optional<TBoardPoint> ReadPointText(std::string_view text, int size);
// "DD": two letters; nothing unless both lie in 1..size.
std::optional<TBoardPoint> ReadRecordLetters(std::string_view text, int size);

std::string PointText(TBoardPoint point);
std::string RecordLetters(TBoardPoint point);

// The number that the board's left margin shows beside line `row` (counted
// from the bottom) of a board of `size` lines: the top line is 1.
int AxisRowLabel(int row, int size);
// The point as the board's margins label it: "Q16" for the record's QD on
// 19 lines.
std::string AxisPointText(TBoardPoint point, int size);

#pragma once
// A position of a game record drawn by the board widget, as a page shows
// it, so that a person can look at what the board paints.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TBitmap;

struct TRecordPicture {
  int Width = 361;
  // The move shown on the main line: -1 the last, 0 the empty board.
  int Move = -1;
  bool Shaded = true;
  bool Numbers = false;
  bool Axis = true;
};

// Draws the record file text `record` (its board size from the header).
// The board's messages are added to `messages`. Throws EConvertError for a
// record that cannot be read or has no board size of 1 to 21 lines.
std::unique_ptr<TBitmap> DrawRecordPosition(std::string_view record, const TRecordPicture& options,
                                            std::vector<std::string>& messages);

// The move of the record's main line shown at `move` (-1 the last):
// "move 4 B Q4 (QP)"; "the empty board" before the first. When the board
// refused that move (`refused`: the numbers of the moves it refuses), the
// position after the last move before it that stands, and the refused move.
std::string ShownMove(std::string_view record, int move, const std::vector<int>& refused = {});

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

// The refusals among the board's messages (those that begin with "E"),
// each after the move of the record file text `record` that was shown
// when it came: its number, colour and point ("move 2 W C7 (CC): E ...").
std::vector<std::string> BoardRefusals(const std::vector<std::string>& messages, std::string_view record);

// The move of the record's main line shown at `move` (-1 the last):
// "move 4 B Q4 (QP)"; "the empty board" before the first.
std::string ShownMove(std::string_view record, int move);

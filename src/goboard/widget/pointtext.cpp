/*
 * Reading checks the text's form and then the point's range with OnBoard. Writing does no checks.
 * The axis forms turn the bottom-based row into the margin's top-based number.
 */
#include "goboard/widget/pointtext.h"

#include "base/sysutils.h"
#include "goboard/coords.h"

namespace {

bool OnBoard(TBoardPoint point, int size) {
  return point.Column >= 1 && point.Row >= 1 && point.Column <= size && point.Row <= size;
}

}  // namespace

std::optional<TBoardPoint> ReadPointText(std::string_view text, int size) {
  // A row of one or two digits only: the number routines would also take
  // blanks, signs and "$" hexadecimal.
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  // The row is built digit by digit. "D16" gives 1 and then 16. "D0" parses to row 0 and is then
  // rejected by OnBoard.
  TBoardPoint point{LetterToCoord(text[0]), 0};
  for (char c : text.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    point.Row = point.Row * 10 + (c - '0');
  }
  if (!OnBoard(point, size)) return std::nullopt;
  return point;
}

std::optional<TBoardPoint> ReadRecordLetters(std::string_view text, int size) {
  if (text.size() != 2) return std::nullopt;
  const TBoardPoint point{LetterToCoord(text[0]), LetterToCoord(text[1])};
  if (!OnBoard(point, size)) return std::nullopt;
  return point;
}

std::string PointText(TBoardPoint point) { return CoordLetter(point.Column) + IntToStr(point.Row); }

std::string RecordLetters(TBoardPoint point) { return CoordLetter(point.Column) + CoordLetter(point.Row); }

// For 19 lines, row 4 gives 16 and row 19 gives 1. The formula is its own inverse.
int AxisRowLabel(int row, int size) { return size - row + 1; }

// For the record's QD, the row letter D is 4, which becomes 16, giving "Q16".
std::string AxisPointText(TBoardPoint point, int size) {
  return CoordLetter(point.Column) + IntToStr(AxisRowLabel(point.Row, size));
}

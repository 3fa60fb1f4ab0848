/*
 * Draws a game record's position with the board widget and names the move that the picture shows.
 * DrawRecordPosition reads the record twice, once into a TQipu just for its board size and again
 * into the board's own record, then steps forward a move at a time while every board message is
 * collected in order. ShownMove reloads the record itself and, given the move numbers the board
 * refused, walks back to the last move that stands.
 */
#include "recordpicture.h"

#include <algorithm>

#include "base/sysutils.h"
#include "goboard/record/qipu.h"
#include "goboard/widget/board.h"
#include "platform/bitmap.h"
#include "recordlines.h"

std::unique_ptr<TBitmap> DrawRecordPosition(std::string_view record, const TRecordPicture& options,
                                            std::vector<std::string>& messages) {
  TQipu header;
  header.LoadFromText(record);
  TBoard board;
  board.OnMessage = [&](std::string& text) { messages.push_back(text); };
  if (!board.SetBoardSize(header.BoardSize))
    throw EConvertError("a board of " + IntToStr(header.BoardSize) + " lines cannot be drawn");
  board.SetShowAxis(options.Axis);
  board.SetStoneStyle(options.Shaded ? 1 : 0);
  board.SetWidth(options.Width);
  board.Record().LoadFromText(record);
  // Forward a move at a time, so that a refusal follows the report of the
  // move it refuses.
  const int count = board.Record().Count();
  const int shown = options.Move < 0 ? count : std::min(options.Move, count);
  // For move 0 the board goes to move one and back again, which leaves the empty board.
  if (shown == 0) {
    board.Navigate(1);
    board.Navigate(TStepList::NavBack);
  } else {
    board.Navigate(1);
    for (int n = 2; n <= shown; ++n) board.Navigate(TStepList::NavForward);
  }
  board.SetShowNumbers(options.Numbers);
  auto picture = std::make_unique<TBitmap>();
  picture->Assign(board.Image());
  return picture;
}

namespace {

// "move 2 W C7 (CC)": move n of the record's main line.
std::string MoveAt(const TQipu& record, int n) {
  // A number outside the main line gives only "move n", with no colour or point.
  if (n < 1 || n > record.Count()) return "move " + IntToStr(n);
  const TSingleStep& step = record.StepAt(n);
  return "move " + IntToStr(n) + (step.Colour == 1 ? " B " : " W ") + MoveName(step, record.BoardSize);
}

}  // namespace

std::string ShownMove(std::string_view record, int move, const std::vector<int>& refused) {
  TQipu moves;
  moves.LoadFromText(record);
  const int shown = move < 0 ? moves.Count() : std::min(move, moves.Count());
  // A refused move leaves the position of the moves before it.
  int stood = shown;
  while (stood > 0 && std::find(refused.begin(), refused.end(), stood) != refused.end()) --stood;
  // Example: shown 5 with refused {4, 5} steps stood from 5 to 3, giving "the position after move
  // 3 …: move 5 … is refused by the board".
  const std::string position = stood == 0 ? "the empty board" : MoveAt(moves, stood);
  if (stood == shown) return position;
  return (stood == 0 ? position : "the position after " + position) + ": " + MoveAt(moves, shown) +
         " is refused by the board";
}

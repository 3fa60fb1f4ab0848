/*
 * Builds the print diagram. The constructor numbers each move token in turn. Enter puts a stone on
 * an empty point, or records a repeat for an occupied one. EnterSetup numbers extra stones from
 * far below every move. LastMoveNumber reads the largest number back from both the grid and the
 * repeats.
 */
#include "goboard/print/printboard.h"

#include <algorithm>

#include "goboard/coords.h"

namespace {

// Stones set up without a number are numbered upwards from here: below
// every move number, however many extra stones a record holds.
constexpr int kFirstSetupNumber = -(1 << 30);

// A pass is written with this letter for its point.
constexpr char kPassLetter = 'W';

bool IsBlack(char colour) { return colour == 'B'; }

}  // namespace

int PrintLetterToCoord(char letter) { return letter >= 'A' && letter <= 'Z' ? LetterToCoord(letter) : 0; }

TPrintBoard::TPrintBoard(std::string_view setup, std::string_view moveText) : nextSetup_(kFirstSetupNumber) {
  // The setup uses up number 1 without any stone carrying it, so the first move is 2 and prints as
  // 1.
  int n = 1;
  if (!setup.empty()) {
    HasSetup = true;
    const std::size_t open = setup.find('[');
    const std::size_t close = setup.find(']', open);
    std::string letters(1, setup.front());
    if (open != std::string_view::npos) letters += setup.substr(open + 1, close - open - 1);
    EnterSetup(letters);
    ++n;
  }
  for (std::size_t end = moveText.find(';'); end != std::string_view::npos; end = moveText.find(';')) {
    const std::string_view token = moveText.substr(0, end);
    moveText.remove_prefix(end + 1);
    const bool black = !token.empty() && IsBlack(token.front());
    const std::size_t open = token.find('[');
    std::string_view body;
    if (open != std::string_view::npos) body = token.substr(open + 1, token.find(']', open) - open - 1);
    if (body.size() >= 2) {
      // A pass keeps its number only as a repeat with Earlier 0; nothing goes on the grid.
      if (body[0] == kPassLetter || body[1] == kPassLetter) Repeats.push_back({n, 0, black, false});
      else Enter(body[0], body[1], n, black);
      EnterSetup(body.substr(2));
    }
    ++n;
  }
}

void TPrintBoard::EnterSetup(std::string_view letters) {
  for (std::size_t i = 0; i + 3 <= letters.size(); i += 3) {
    const bool black = IsBlack(letters[i]);
    // Odd numbers for black stones, even for white.
    nextSetup_ += (nextSetup_ % 2 != 0) == black ? 2 : 1;
    Enter(letters[i + 1], letters[i + 2], nextSetup_, black);
  }
}

void TPrintBoard::Enter(char column, char row, int number, bool black) {
  const int c = PrintLetterToCoord(column), r = PrintLetterToCoord(row);
  if (c < 1 || c > Lines || r < 1 || r > Lines) return;
  // The first number on a point stays; each later stone there becomes a repeat naming it.
  if (Cells[c][r] == 0) {
    Cells[c][r] = number;
    Black[c][r] = black;
  } else {
    Repeats.push_back({number, Cells[c][r], black, Black[c][r]});
  }
}

int LastMoveNumber(const TPrintBoard& board) {
  int last = 0;
  for (const auto& column : board.Cells)
    for (int number : column) last = std::max(last, number);
  for (const TPrintBoard::TRepeat& r : board.Repeats) last = std::max(last, r.Move);
  return last;
}

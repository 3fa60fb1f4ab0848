#pragma once
// A board as a page hosts it: clicks act at once, messages and redraws are
// collected, and clicks are aimed at points in the record form ("DD").
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "goboard/widget/board.h"
#include "platform/bitmap.h"

// "E 此处不能走棋", "E3 此处不能走棋！" and "E 此处已经有棋子，不能再下。", as
// the board sends them.
inline const std::string kRefused = "E \xB4\xCB\xB4\xA6\xB2\xBB\xC4\xDC\xD7\xDF\xC6\xE5";
inline const std::string kSuicide = "E3 \xB4\xCB\xB4\xA6\xB2\xBB\xC4\xDC\xD7\xDF\xC6\xE5\xA3\xA1";
inline const std::string kOccupied =
    "E \xB4\xCB\xB4\xA6\xD2\xD1\xBE\xAD\xD3\xD0\xC6\xE5\xD7\xD3\xA3\xAC\xB2\xBB\xC4\xDC\xD4\xD9\xCF\xC2\xA1\xA3";

using Texts = std::vector<std::string>;

struct BoardHost {
  TBoard board;
  Texts messages;
  int redraws = 0;

  explicit BoardHost(int lines = 19, int width = 361) {
    board.OnMessage = [this](std::string& text) { messages.push_back(text); };
    board.OnRedraw = [this](int, int, const TBitmap&) { ++redraws; };
    board.SetBoardSize(lines);
    board.SetWidth(width);
    board.ConfirmClick = false;
  }

  Texts Take() { return std::exchange(messages, {}); }

  void Play(std::initializer_list<const char*> commands) {
    for (const char* command : commands) board.Command(command);
  }

  // The pointer over the middle of a point ("DD").
  void Hover(const std::string& letters) {
    const TPoint corner = board.PointToPixel(letters);
    const int half = board.Step() / 2;
    board.MouseMove(board.X + corner.X + half, board.Y + corner.Y + half);
  }

  void ClickAt(const std::string& letters) {
    Hover(letters);
    board.Click();
  }

  // "X" black, "O" white, "." empty; the top row first.
  std::vector<std::string> Diagram() const { return RowsOf(board.PositionText(), board.Size()); }

  static std::vector<std::string> RowsOf(const std::string& position, int size) {
    std::vector<std::string> rows;
    for (int row = size - 1; row >= 0; --row) {
      std::string line;
      for (int column = 0; column < size; ++column) line += ".XO"[position[row * size + column] - '0'];
      rows.push_back(line);
    }
    return rows;
  }
};

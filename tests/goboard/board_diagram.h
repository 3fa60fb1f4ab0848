#pragma once
// Positions drawn as text for engine tests: one string a row, the top row
// first; "X" black, "O" white, "." empty.
#include <initializer_list>
#include <string>
#include <vector>

#include "goboard/rules/realboard.h"

inline std::vector<std::string> Diagram(const TRealBoard& board) {
  std::vector<std::string> rows;
  for (int row = board.Size() - 1; row >= 0; --row) {
    std::string line;
    for (int column = 0; column < board.Size(); ++column) line += ".XO"[board.Stone(column, row)];
    rows.push_back(line);
  }
  return rows;
}

// Sets up the stones of a diagram (replayed, so nothing is asked).
inline void SetUp(TRealBoard& board, std::initializer_list<const char*> rows) {
  int row = static_cast<int>(rows.size()) - 1;
  for (const char* line : rows) {
    for (int column = 0; line[column]; ++column)
      if (line[column] != '.') board.Play(column, row, line[column] == 'X' ? 1 : 2, true);
    --row;
  }
}

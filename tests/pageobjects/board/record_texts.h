#pragma once
// Record files for board tests: the eleven header lines, the main line and
// optional main-solution and reference blocks.
#include <initializer_list>
#include <string>

#include "goboard/widget/board.h"
#include "goboard/widget/pointtext.h"

inline std::string RecordText(const std::string& moves, const std::string& solution = "",
                              std::initializer_list<std::string> refs = {}) {
  std::string text = "19\r\n2024-1-1\r\nWhite\r\nBlack\r\n\r\nGame\r\n\r\n6.5\r\n0\r\n0\r\nB+R\r\n" + moves + "\r\n";
  if (!solution.empty()) text += "<M \r\n" + solution + "\r\n /M>\r\n";
  for (const std::string& ref : refs) text += "<R \r\n" + ref + "\r\n /R>\r\n";
  return text;
}

// 'X' black, 'O' white, '.' empty at a point in the record form ("DD").
inline char StoneAt(const TBoard& board, const std::string& letters) {
  const auto point = ReadRecordLetters(letters, board.Size());
  const std::string position = board.PositionText();
  return ".XO"[position[static_cast<std::size_t>((point->Row - 1) * board.Size() + point->Column - 1)] - '0'];
}

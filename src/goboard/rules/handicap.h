#pragma once
// Where handicap stones go: on the fourth lines and the centre lines, for
// boards of 10 lines and more.
#include <array>

struct THandicapPoint {
  int Row;     // 0-based
  int Column;  // 0-based
};

struct THandicapSetup {
  // False where the board cannot take the handicap: 9 lines or fewer, or 5
  // to 9 stones on an even number of lines.
  bool Possible = true;
  int Count = 0;
  std::array<THandicapPoint, 9> Points{};
};

// The points of `stones` handicap stones on a board of `size` lines (none
// for 0 or more than 9 stones), in the order of the usual setup lists.
THandicapSetup HandicapSetup(int size, int stones);

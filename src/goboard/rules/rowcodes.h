#pragma once
// Row codes of moves that put no single stone on a point; the column of a
// handicap move holds its number of stones.
#include <cstdint>

enum : std::uint8_t { RowPass = 250, RowHandicap = 251, RowWait = 252, RowXWait = 253 };

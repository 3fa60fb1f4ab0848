#pragma once
// The colours of stones and of the side to move, as the record, the rules
// engine and the board keep them.
#include <cstdint>

namespace stonecolour {
enum : std::uint8_t {
  None = 0,  // an empty point, or no colour chosen
  Black = 1,
  White = 2,
};
// The other side of Black or White.
constexpr int Opposite(int colour) { return Black + White - colour; }
}  // namespace stonecolour

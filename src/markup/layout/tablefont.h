#pragma once
// The font that a table hands down to its rows and cells, and the cells to
// their flows as the base font of a parse.
#include <cstdint>
#include <string>

#include "base/colors.h"

struct TTableFont {
  std::string FontName;
  int FontSize = 0;
  std::uint8_t VertAlign = 0;
  TColor FontColor = 0;
  int FontStyle = 0;
};

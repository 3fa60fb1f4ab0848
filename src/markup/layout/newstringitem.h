#pragma once
// One placed piece of a laid-out text run: a word group, a line break, a
// symbol, a ruby group or the room reserved for an embedded object. Painting
// and hit testing walk these pieces; the rich-text box places its text with
// the same record.
#include <cstdint>
#include <string>

struct PNewStringItem {
  std::string Text;
  int X = 0;
  int Y = 0;  // page y of the top of the piece's line, before vertical placement
  int Line = 0;
  int Width = 0;
  std::uint8_t HasAbove = 0;  // the line had extra space above it when placed
};

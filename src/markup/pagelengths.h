#pragma once
// Lengths that pages give (sizes, margins, indents, line heights, widths)
// and the coordinates made from them. A page may write any number; read
// lengths are held within ±kMaxPageLength and coordinates within
// ±kMaxPageCoordinate, so that the sums layout makes stay far from the
// range of int. The canvas draws nothing beyond ±2^28 anyway.
#include <cstdint>
#include <string_view>

namespace markup {

inline constexpr int kMaxPageLength = 1 << 24;
inline constexpr int kMaxPageCoordinate = 1 << 28;

int ClampLength(std::int64_t value);
int ClampCoordinate(std::int64_t value);

// A whole number of pixels, clamped; text that is no number is a
// conversion error, as StrToInt gives it.
int ReadLength(std::string_view text);
// "n%" of `whole` (n × whole div 100), or a number of pixels; clamped.
int ReadLengthOrPercent(std::string_view text, int whole);

}  // namespace markup

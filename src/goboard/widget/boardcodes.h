#pragma once
// The numbered messages of the board and of the page objects that show it,
// each code at the start of its message; the page's scripts hear them as
// board events.
#include <string_view>

#include "goboard/rules/rulemessages.h"

namespace boardcode {
// The move shown: from the board followed by the position and the line's
// count, from the page objects by the move's number alone.
inline constexpr std::string_view CurrentStep = "3 ";
// The number of moves of the main line, after each load.
inline constexpr std::string_view TotalSteps = "4 ";
// Captured totals: "22 B n" and "22 W n".
inline constexpr std::string_view Captured = rulemessage::Captured;
}  // namespace boardcode

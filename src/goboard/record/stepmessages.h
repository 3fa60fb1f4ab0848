#pragma once
// The messages that a line of moves and the moves that hold variations pass
// to the line above them: a line's edge notices (TStepList::OnEdge) and a
// move's report of a new variation.
#include <string_view>

namespace stepmessage {
inline constexpr std::string_view VariationAdded = "1 ";  // followed by the variation's index
inline constexpr std::string_view LineEmptied = "2";
inline constexpr std::string_view BackedOut = "3";  // stepped back before the line's first move
inline constexpr std::string_view RanOffEnd = "4";  // stepped forward at the line's end
}  // namespace stepmessage

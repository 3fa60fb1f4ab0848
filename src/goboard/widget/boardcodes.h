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

// --- Worded messages of the board and of the page's board object ---

// The colour to move after a move: "NWS 1" (black) or "NWS 2" (white).
inline constexpr std::string_view NextColour = "NWS ";
// A clicked point or a move: "C " + the point's letters.
inline constexpr std::string_view Coordinate = "C ";
// A move of a board played over the network: "NETWORK " + its point.
inline constexpr std::string_view NetworkCoordinate = "NETWORK ";
// A text for the page: "COMMENT " + text; the board object puts its name
// and "_" before the text.
inline constexpr std::string_view Comment = "COMMENT ";
// The record's header line for the page's caption: "SETCAP " + the line.
inline constexpr std::string_view Caption = "SETCAP ";
// The whole message: stop the autoplay; the line was switched to a
// reference (numbers shown, autoplay on); open the speed menu; play on.
inline constexpr std::string_view StopAutoPlay = "STOP";
inline constexpr std::string_view ReferenceLine = "REF";
inline constexpr std::string_view SpeedMenu = "POPUP";
inline constexpr std::string_view AutoPlay = "AUTOPLAY";
}  // namespace boardcode

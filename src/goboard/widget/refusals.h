#pragma once
// The messages by which the board refuses a move ("E" and the rules
// engine's reason), and the words a reader is shown for each.
#include <string>
#include <string_view>

namespace refusal {

// Every refusal begins with this mark.
inline constexpr std::string_view Mark = "E";
// "E 此处不能走棋": the engine refused the move (an occupied point, a group
// without liberties, an impossible handicap).
inline constexpr std::string_view Refused = "E \xB4\xCB\xB4\xA6\xB2\xBB\xC4\xDC\xD7\xDF\xC6\xE5";
// "E3 此处不能走棋！": a single stone without liberties.
inline constexpr std::string_view Suicide = "E3 \xB4\xCB\xB4\xA6\xB2\xBB\xC4\xDC\xD7\xDF\xC6\xE5\xA3\xA1";
// "E 此处已经有棋子，不能再下。": a click on a stone where a move is to be
// played.
inline constexpr std::string_view Occupied =
    "E \xB4\xCB\xB4\xA6\xD2\xD1\xBE\xAD\xD3\xD0\xC6\xE5\xD7\xD3\xA3\xAC\xB2\xBB\xC4\xDC\xD4\xD9\xCF\xC2\xA1\xA3";

// What a reader is told of a refusal: why the move cannot be played there;
// empty for a message that is no refusal.
std::string Reason(std::string_view message);

}  // namespace refusal

#pragma once
// The codes of the rules engine's messages through TRealBoard::OnRule, each
// at the start of its message, and of the owner's answer to the repetition
// question.
#include <string>
#include <string_view>

#include "base/sysutils.h"

namespace rulemessage {
// An occupied point, suicide of several stones, an impossible handicap or a
// point off the board.
inline constexpr std::string_view Refused = "1";
inline constexpr std::string_view Suicide = "3";  // of one stone
// Whether the new position repeats an earlier one; the owner answers with
// an empty text or RepeatsPosition.
inline constexpr std::string_view AskRepetition = "6";
inline constexpr std::string_view RepeatsPosition = "OK ";  // followed by the position's number
// A move taken back for repeating a position, followed by its number:
// without and with captures.
inline constexpr std::string_view RepeatTakenBack = "7 ";
inline constexpr std::string_view RepeatWithCapturesTakenBack = "8 ";
// Stones captured: the code, the side whose stones were taken, a blank and
// their number. The board reports its totals in the same form.
inline constexpr std::string_view Captured = "22 ";
inline constexpr char WhiteSide = 'W';
inline constexpr char BlackSide = 'B';

inline std::string CapturedMessage(char side, int count) {
  return std::string(Captured) + side + ' ' + IntToStr(count);
}
}  // namespace rulemessage

/*
 * Reason recognises a refusal by its leading mark and matches the rule code that follows it by
 * prefix. Two known codes map to fixed reader texts. Any other code is returned trimmed, as the
 * board's own words.
 */
#include "goboard/widget/refusals.h"

#include "base/sysutils.h"
#include "goboard/rules/rulemessages.h"

namespace refusal {

namespace {

// "此处不能走棋：这一子下去没有气。"
constexpr std::string_view kNoLiberty =
    "\xB4\xCB\xB4\xA6\xB2\xBB\xC4\xDC\xD7\xDF\xC6\xE5\xA3\xBA\xD5\xE2\xD2\xBB\xD7\xD3\xCF\xC2\xC8\xA5\xC3\xBB\xD3\xD0"
    "\xC6\xF8\xA1\xA3";
// "此处不能走棋：全局同形再现，劫不能马上提回，要先在别处走一手。"
constexpr std::string_view kRepeats =
    "\xB4\xCB\xB4\xA6\xB2\xBB\xC4\xDC\xD7\xDF\xC6\xE5\xA3\xBA\xC8\xAB\xBE\xD6\xCD\xAC\xD0\xCE\xD4\xD9\xCF\xD6\xA3\xAC"
    "\xBD\xD9\xB2\xBB\xC4\xDC\xC2\xED\xC9\xCF\xCC\xE1\xBB\xD8\xA3\xAC\xD2\xAA\xCF\xC8\xD4\xDA\xB1\xF0\xB4\xA6\xD7\xDF"
    "\xD2\xBB\xCA\xD6\xA1\xA3";

}  // namespace

std::string Reason(std::string_view message) {
  if (!message.starts_with(Mark)) return {};
  // The code is everything after the single mark character, including any digit and blank that
  // follow it.
  const std::string_view code = message.substr(Mark.size());
  if (code.starts_with(rulemessage::Suicide)) return std::string(kNoLiberty);
  // Both repetition codes, with or without captures, share one reader text.
  if (code.starts_with(rulemessage::RepeatTakenBack) || code.starts_with(rulemessage::RepeatWithCapturesTakenBack))
    return std::string(kRepeats);
  // The board's own words.
  return Trim(code);
}

}  // namespace refusal

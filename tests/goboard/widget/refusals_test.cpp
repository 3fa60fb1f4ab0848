// What a reader is told of a refused move.
#include "goboard/widget/refusals.h"

#include <gtest/gtest.h>

#include "goboard/widget/board_host.h"

// Each message goes through refusal::Reason: kRefused gives the bare prefix, kSuicide and both "E7
// 3" and "E8 12" give the prefix plus an explanation, kOccupied gives its own text minus its first
// two bytes, and messages that are not refusals give an empty reason.
TEST(Refusals, EachRefusalGivesItsReason) {
  const std::string nowhere = "\xB4\xCB\xB4\xA6\xB2\xBB\xC4\xDC\xD7\xDF\xC6\xE5";  // 此处不能走棋
  // "此处不能走棋：这一子下去没有气。"
  const std::string noLiberty =
      nowhere + "\xA3\xBA\xD5\xE2\xD2\xBB\xD7\xD3\xCF\xC2\xC8\xA5\xC3\xBB\xD3\xD0\xC6\xF8\xA1\xA3";
  // "此处不能走棋：全局同形再现，劫不能马上提回，要先在别处走一手。"
  const std::string repeats =
      nowhere +
      "\xA3\xBA\xC8\xAB\xBE\xD6\xCD\xAC\xD0\xCE\xD4\xD9\xCF\xD6\xA3\xAC\xBD\xD9\xB2\xBB\xC4\xDC\xC2\xED\xC9\xCF\xCC\xE1"
      "\xBB\xD8\xA3\xAC\xD2\xAA\xCF\xC8\xD4\xDA\xB1\xF0\xB4\xA6\xD7\xDF\xD2\xBB\xCA\xD6\xA1\xA3";
  struct Case {
    std::string message;
    std::string reason;
  } cases[] = {
      {kRefused, nowhere}, {kSuicide, noLiberty}, {kOccupied, kOccupied.substr(2)},
      {"E7 3", repeats},   {"E8 12", repeats},    {"NORMAL", ""},
      {"3 1 1", ""},
  };
  // The message is streamed on failure so the failing case is named.
  for (const Case& c : cases) EXPECT_EQ(refusal::Reason(c.message), c.reason) << c.message;
}

/*
 * Tests the text scrambler, which turns each byte into a four-character hex group and back, with a
 * multiplier read from settings whose fallback is 37. A two-digit product is padded by a random
 * filler, so equal texts scramble differently but decode the same.
 */
#include "base/scrambler.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/settings.h"

using namespace std::string_literals;

namespace {

class Scrambler : public ::testing::Test {
protected:
  // The multiplier test changes settings; resetting after each test keeps 37 for the rest.
  void TearDown() override { settings::Reset(); }
};

// Every byte value, Chinese text and the texts the reader scrambles.
const std::string kTexts[] = {
    "LOCALOPEN data\\book.zvk",
    "\xCE\xA7\xC6\xE5\xC8\xEB\xC3\xC5",  // 围棋入门
    "a",
    "\x01\xFF\x7F\x80",
    "with\0zero"s,
};

// Each of the 256 byte values once, so the round trip covers every product.
std::string allBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace

TEST_F(Scrambler, EveryByteBecomesFourCharactersAndComesBack) {
  for (const std::string& text : {kTexts[0], kTexts[1], kTexts[2], kTexts[3], kTexts[4], allBytes()}) {
    std::string scrambled = ScrambleText(text);
    EXPECT_EQ(scrambled.size(), 4 * text.size());
    // Only upper-case hex digits appear in the output.
    EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(UnscrambleText(scrambled), text);
  }
  EXPECT_EQ(ScrambleText(""), "");
  EXPECT_EQ(UnscrambleText(""), "");
}

TEST_F(Scrambler, GroupsFollowTheProductLength) {
  // 37: "a" (97) gives 3589 = $E05, byte 255 gives 9435 = $24DB, byte 1
  // gives $25 behind a filler, byte 0 gives "00" behind a filler.
  EXPECT_EQ(ScrambleText("a"), "0E05");
  EXPECT_EQ(ScrambleText("\xFF"), "24DB");
  std::string one = ScrambleText("\x01");
  // Only the filler's first character is bounded here, to C through F; the last two characters are
  // the product, 1 × 37 = $25.
  EXPECT_TRUE(one[0] >= 'C' && one[0] <= 'F') << one;
  EXPECT_EQ(one.substr(2), "25");
  EXPECT_EQ(ScrambleText("\0"s).substr(2), "00");
}

TEST_F(Scrambler, FillersDifferBetweenCalls) {
  // Byte 2 gives 74 = $4A, two digits, so all 40 groups carry a filler and two calls matching by
  // chance is very unlikely.
  const std::string text(40, '\x02');
  std::string first = ScrambleText(text), second = ScrambleText(text);
  EXPECT_NE(first, second);
  EXPECT_EQ(UnscrambleText(first), text);
  EXPECT_EQ(UnscrambleText(second), text);
}

TEST_F(Scrambler, ReadsLowerCaseAndAShortLastGroup) {
  std::string scrambled = ScrambleText(kTexts[1]);
  std::string lower;
  for (char c : scrambled) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  EXPECT_EQ(UnscrambleText(lower), kTexts[1]);
  // A zero byte written the old way, as a three-character group.
  EXPECT_EQ(UnscrambleText("0E05C70"), "a\0"s);
  EXPECT_EQ(UnscrambleText("ABC"), "J");  // $ABC div 37 = 74
}

TEST_F(Scrambler, TextThatIsNotHexIsReportedNotThrown) {
  // Non-hex characters, a trailing space and a last group of one or five characters all give
  // nullopt, while a last group of three is read.
  for (const char* bad : {"0E0G", "hello", "0E05 ", "C", "0E05D", "-123"})
    EXPECT_EQ(UnscrambleText(bad), std::nullopt) << bad;
}

// 53 changes the output and is read back, a text scrambled with 37 no longer decodes to the
// original, and 7, 100 and a non-number each fall back to 37.
TEST_F(Scrambler, MultiplierIsASetting) {
  const std::string text = "LOCALM";
  const std::string with37 = ScrambleText(text);
  settings::Set("scrambler.multiplier", "53");
  EXPECT_EQ(ScrambleMultiplier(), 53);
  const std::string with53 = ScrambleText(text);
  EXPECT_NE(with53, with37);
  EXPECT_EQ(UnscrambleText(with53), text);
  EXPECT_NE(UnscrambleText(with37), text);
  for (const char* bad : {"7", "100", "x"}) {
    settings::Set("scrambler.multiplier", bad);
    EXPECT_EQ(ScrambleMultiplier(), 37) << bad;
  }
}

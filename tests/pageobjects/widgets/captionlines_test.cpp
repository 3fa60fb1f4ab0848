// Cutting caption tokens and fitting lines to a pixel width with the
// fixed-metrics fonts: 6 pixels a single-byte character, 12 a double-byte
// one.
#include "pageobjects/widgets/captionlines.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/textcutters.h"
#include "base/workcount.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"

namespace {

std::vector<std::string> Lines(std::string_view text, int width, const TTokenCutter& cut = CutCaptionToken) {
  ScopedService<const FontProvider> fixed(FixedFontProvider());
  TBitmap bitmap(10, 10);
  std::vector<std::string> lines;
  while (!text.empty()) lines.push_back(FitLine(bitmap.Canvas(), width, text, cut));
  return lines;
}

using L = std::vector<std::string>;

}  // namespace

TEST(CaptionLines, TokensAreWordsDoubleByteCharactersOrSingleSigns) {
  std::string_view text = "ab_1 \xD6\xD0\xCE\xC4x.$y\x81";
  std::vector<std::string> tokens;
  while (!text.empty()) tokens.push_back(CutCaptionToken(text));
  EXPECT_EQ(tokens, (L{"ab_1", " ", "\xD6\xD0", "\xCE\xC4", "x", ".", "$", "y", "\x81"}));
}

TEST(CaptionLines, WholeTokensFitAndNothingSplitsADoubleByteCharacter) {
  struct Case {
    const char* text;
    int width;
    L lines;
  };
  const Case cases[] = {
      {"ab cd", 30, {"ab cd"}},
      {"ab cd", 24, {"ab ", "cd"}},
      {"abcdefgh", 30, {"abcde", "fgh"}},                         // a long word is broken by characters
      {"abcdefgh", 3, {"a", "b", "c", "d", "e", "f", "g", "h"}},  // at least one a line
      {"\xD6\xD0\xCE\xC4", 12, {"\xD6\xD0", "\xCE\xC4"}},
      {"\xD6\xD0\xCE\xC4", 8, {"\xD6\xD0", "\xCE\xC4"}},  // wider than the line: alone
      {"a\xD6\xD0", 12, {"a", "\xD6\xD0"}},
      {"", 12, {}},
      // Words about as long as a line and longer, in lines of 20 and of 40
      // characters.
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b", 120, {"aaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaa b"}},
      {"x aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 240, {"x ", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "a"}},
      {"x aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 240, {"x aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa \xD6\xD0",
       240,
       {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaa \xD6\xD0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

TEST(CaptionLines, ItemNamesJoinADollarSignToItsWord) {
  EXPECT_EQ(Lines("$abc d", 24, CutTokenOfView), (L{"$abc", " d"}));
  EXPECT_EQ(Lines("$abc d", 24), (L{"$abc", " d"}));
  EXPECT_EQ(Lines("$abcd", 24, CutTokenOfView), (L{"$abc", "d"}));
}

// A word many lines long is measured in proportion to its length, not once
// whole for each line it is broken into.
TEST(CaptionLines, AWordManyLinesLongIsMeasuredInProportionToItsLength) {
  const std::string word(10000, 'a');
  for (const TTokenCutter& cut : {TTokenCutter(CutCaptionToken), TTokenCutter(CutTokenOfView)}) {
    const std::uint64_t before = ThreadWorkCount().BytesMeasured;
    const L lines = Lines(word, 30, cut);
    EXPECT_LT(ThreadWorkCount().BytesMeasured - before, 50 * word.size());
    ASSERT_EQ(lines.size(), word.size() / 5);
    for (const std::string& line : lines) EXPECT_EQ(line, "aaaaa");
  }
}

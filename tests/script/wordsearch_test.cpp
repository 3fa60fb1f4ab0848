/*
 * Checks the three word searches against worked cases: FindWholeWord ignores case and quoted text
 * and needs non-word characters on both sides, while FindName and ReplaceName look only at the
 * character after a match.
 */
#include <gtest/gtest.h>

#include "script/wordsearch.h"

namespace {

TEST(FindWholeWord, FindsWordsOutsideQuotesWithoutWordCharactersBeside) {
  struct Case {
    const char* text;
    const char* word;
    // One-based byte offset of the first match, with 0 for none; in "x := 1 else y", else starts
    // at byte 8.
    std::size_t position;
  } cases[] = {
      {"x := 1 else y", "else", 8},
      {"ELSE", "else", 1},
      {"elsewhere else", "else", 11},
      {"send; end", "end", 7},
      {"x := \"end\"; end", "end", 13},
      {"\"a\" + \"end", "end", 8},  // an unclosed quote hides nothing
      {"_end end", "end", 6},
      {"end_ 9end end", "end", 11},
      {"\xD5\x66then then", "then", 3},  // a double-byte character is no word character
      {"a\xD5\x66then then", "then", 4},
      {"nothing here", "then", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindWholeWord(c.text, c.word), c.position) << c.text;
}

TEST(FindName, IgnoresWhatStandsBeforeAndQuotes) {
  EXPECT_EQ(FindName("max + x", "x"), 3u);
  EXPECT_EQ(FindName("xa + x", "x"), 6u);
  EXPECT_EQ(FindName("\"x\"", "X"), 2u);
  EXPECT_EQ(FindName("abc", "x"), 0u);
  // The third argument sets where searching begins, so 2 passes over the first x.
  EXPECT_EQ(FindName("x x", "x", 2), 3u);
}

TEST(ReplaceName, ReplacesEveryOccurrenceNotFollowedByAWordCharacter) {
  EXPECT_EQ(ReplaceName("max := x + xa", "x", "5"), "ma5 := 5 + xa");
  // Inserted text is not searched again, so "vv" does not grow.
  EXPECT_EQ(ReplaceName("v := v + 1", "v", "vv"), "vv := vv + 1");
  EXPECT_EQ(ReplaceName("a", "", "b"), "a");
}

}  // namespace

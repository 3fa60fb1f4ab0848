/*
 * Checks the cutters, which remove and return the front piece of the text they are given. The
 * helpers repeat a cutter until the text is empty, so a case lists every piece in order. Several
 * cases put a double-byte character in the text to show that its trail byte is never taken as a
 * separator or split from its lead byte. The remaining tests cover word counting, number text, a
 * scaled integer division and a search from a start position.
 */
#include "base/textcutters.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/workcount.h"

namespace {

// The text is taken by value, so the caller's string stays whole.
std::vector<std::string> allItems(std::string text, char separator) {
  std::vector<std::string> items;
  while (!text.empty()) items.push_back(CutItem(text, separator));
  return items;
}

// The cutter is passed in, so CutToken and CutWordToken share one loop.
template <typename Cutter>
std::vector<std::string> allTokens(std::string text, Cutter cut) {
  std::vector<std::string> tokens;
  while (!text.empty()) tokens.push_back(cut(text));
  return tokens;
}

using Tokens = std::vector<std::string>;

}  // namespace

TEST(CutItem, CutsAtTheSeparatorAfterTrimming) {
  std::string text = " a , b ";
  // Only blanks at the ends of the remaining text are trimmed. The blank before the comma stays in
  // "a ".
  EXPECT_EQ(CutItem(text, ','), "a ");
  EXPECT_EQ(CutItem(text, ','), "b");
  EXPECT_EQ(text, "");
  EXPECT_EQ(CutItem(text, ','), "");
}

TEST(CutItem, QuotedItemKeepsItsMarksAndSeparators) {
  std::string text = "\"x,y\" ,z";
  EXPECT_EQ(CutItem(text, ','), "\"x,y\"");
  EXPECT_EQ(CutItem(text, ','), "z");
  // Whatever stands between the closing mark and the separator is dropped.
  text = "\"a\"junk;b";
  EXPECT_EQ(CutItem(text, ';'), "\"a\"");
  EXPECT_EQ(text, "b");
}

TEST(CutItem, UnclosedQuoteGivesTheMarkAlone) {
  std::string text = "\"a,b";
  // With no closing mark the item is the mark alone, and the text after the first separator
  // remains.
  EXPECT_EQ(CutItem(text, ','), "\"");
  EXPECT_EQ(text, "b");
}

TEST(CutItem, QuotedItemWithoutSeparatorAfterItKeepsTheRest) {
  std::string text = "\"a,b\" c";
  EXPECT_EQ(CutItem(text, ','), "\"a,b\"");
  EXPECT_EQ(CutItem(text, ','), "c");
}

TEST(CutItem, WithoutSeparatorTheWholeTextIsTheItem) {
  std::string text = "\"quoted\" rest";
  // When the separator occurs nowhere, a leading quote does not end the item.
  EXPECT_EQ(CutItem(text, ','), "\"quoted\" rest");
  EXPECT_EQ(text, "");
}

TEST(CutItem, NeverSplitsADoubleByteCharacter) {
  // 0xD5 0x7C is one character whose trail byte is "|".
  EXPECT_EQ(allItems("\xD5\x7C|b", '|'), (Tokens{"\xD5\x7C", "b"}));
  EXPECT_EQ(allItems("1;2;;3", ';'), (Tokens{"1", "2", "", "3"}));
}

TEST(CutItem, AViewIsCutAsTheTextIsWithoutMovingWhatIsLeft) {
  // The view and the string are cut in lockstep, and after each cut they must hold the same rest.
  for (const char* list : {" a , b ", "\"x,y\" ,z", "\"a\"junk,b", "\"a,b", "\"a,b\" c", "\xD5\x2C,b", "1,2,,3"}) {
    std::string text = list;
    std::string_view view = list;
    while (!text.empty()) {
      EXPECT_EQ(CutItem(view, ','), CutItem(text, ',')) << list;
      EXPECT_EQ(view, text) << list;
    }
    EXPECT_TRUE(view.empty()) << list;
  }
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "item;";
  std::string_view rest = many;
  // The thread's counters are reset so that only the loop below is measured.
  ThreadWorkCount() = {};
  int items = 0;
  while (!rest.empty()) items += CutItem(rest, ';') == "item";
  EXPECT_EQ(items, 20000);
  // 20000 items of 5 bytes make 100000 bytes, and the bound is 200000 bytes searched. Each cut
  // therefore looks only near its own item instead of rescanning the rest.
  EXPECT_EQ(ThreadWorkCount().BytesMoved, 0u);
  EXPECT_LT(ThreadWorkCount().BytesSearched, 2 * many.size());
}

// "$" joins the letters after it, but "$$a" shows that only one "$" joins. Underscores and digits
// join letters, and each double-byte character stands alone.
TEST(CutToken, SplitsWordsSignsAndCharacters) {
  struct Case {
    const char* text;
    Tokens tokens;
  } cases[] = {
      {"$var+1", {"$var", "+", "1"}},
      {"a b", {"a", " ", "b"}},
      {"\xD6\xD0\xCE\xC4", {"\xD6\xD0", "\xCE\xC4"}},  // 中文
      {"ab\xD6\xD0x", {"ab", "\xD6\xD0", "x"}},
      {"$$a", {"$", "$a"}},
      {"x_1.y", {"x_1", ".", "y"}},
      {"it's", {"it", "'", "s"}},
      {"\xD6", {"\xD6"}},  // a lone lead byte at the end
  };
  for (const Case& c : cases) EXPECT_EQ(allTokens(c.text, CutToken), c.tokens) << c.text;
}

TEST(CutWordToken, KeepsApostrophesAndHyphensInWords) {
  EXPECT_EQ(allTokens("it's well-known", CutWordToken), (Tokens{"it's", " ", "well-known"}));
}

// In the first case the words are it's, a, well-known, fact, 2, 3 and "!" for 7. "," and "+" count
// nothing. ";" counts, so "a;b" gives 3.
TEST(CountWords, CountsWordsCharactersAndSomeSigns) {
  struct Case {
    const char* text;
    int words;
  } cases[] = {
      {"it's a well-known fact, 2 + 3!", 7},
      {"\xD6\xD0\xCE\xC4 ok!", 4},
      {"", 0},
      {"  , ( ) ? . / < > ~ ` @ # $ % ^ & * + \"  ", 0},
      {"a;b", 3},
      {"\tone\r\ntwo  three\n", 3},
      {"x \xD6", 2},  // a lone lead byte at the end
  };
  for (const Case& c : cases) EXPECT_EQ(CountWords(c.text), c.words) << c.text;
}

// A lone "$" counts as a number, but a sign or a leading blank does not.
TEST(IsNumberText, DecimalOrDollarHex) {
  struct Case {
    const char* text;
    bool number;
  } cases[] = {
      {"", false},   {"$", true},   {"$1F", true}, {"$1g", false}, {"12a", false},
      {"007", true}, {"-1", false}, {" 1", false}, {"$ff", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumberText(c.text), c.number) << c.text;
}

// 100000 × 100000 overflows 32 bits but fits the 64-bit product. A result past INT_MAX gives
// INT_MAX, a zero divisor gives 0, and -7/2 truncates to -3.
TEST(MulDivInt, SixtyFourBitProductTruncatedQuotient) {
  EXPECT_EQ(MulDivInt(255, 3, 4), 191);
  EXPECT_EQ(MulDivInt(-7, 1, 2), -3);
  EXPECT_EQ(MulDivInt(100000, 100000, 100000), 100000);
  EXPECT_EQ(MulDivInt(INT_MAX, INT_MAX, 1), INT_MAX);
  EXPECT_EQ(MulDivInt(INT_MIN, 1, -1), INT_MAX);
  EXPECT_EQ(MulDivInt(5, 5, 0), 0);
}

TEST(PosFrom, FindsAtOrAfterStart) {
  // Positions count from 1 and a start below 1 acts as 1. A start past the last possible match, or
  // an empty pattern, gives 0.
  EXPECT_EQ(PosFrom("ab", "abxab", 1), 1u);
  EXPECT_EQ(PosFrom("ab", "abxab", -5), 1u);
  EXPECT_EQ(PosFrom("ab", "abxab", 2), 4u);
  EXPECT_EQ(PosFrom("ab", "abxab", 4), 4u);
  EXPECT_EQ(PosFrom("ab", "abxab", 5), 0u);
  EXPECT_EQ(PosFrom("ab", "abxab", 99), 0u);
  EXPECT_EQ(PosFrom("", "abxab", 1), 0u);
  // "|" as the trail byte of a double-byte character is no match.
  EXPECT_EQ(PosFrom("|", "\xD5\x7C|", 1), 3u);
}

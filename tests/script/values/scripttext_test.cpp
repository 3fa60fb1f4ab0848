/*
 * Pins down the text helpers that script values rest on: cutting a list at a separator outside
 * quotes, finding a character or text while stepping over quoted stretches and double-byte
 * characters, sorting a value into its form, comparing without case, dropping outer quotes and
 * writing numbers. Most tests run a table of inputs and stream the failing input into the message.
 * The QuoteCutter test clears the thread's work count just before its long loop, so the byte
 * counts it checks cover only that loop.
 */
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "base/workcount.h"
#include "script/values/numbertext.h"
#include "script/values/scripttext.h"

namespace {

// Each case gives the source, the separator, the part CutOutsideQuotes returns and what it leaves
// in the source. In the doubled-quote case, the quotes at bytes 0 and 2 close the first stretch
// and the quote at byte 3 opens nothing, so the cut falls at the comma at byte 5.
TEST(CutOutsideQuotes, CutsAtTheFirstSeparatorOutsideTheFirstQuotedStretch) {
  struct Case {
    std::string source;
    char c;
    std::string part, rest;
  } cases[] = {
      {"", ',', "", ""},
      {"a,b,c", ',', "a", "b,c"},
      {"abc", ',', "abc", ""},
      {"\"a,b\",c", ',', "\"a,b\"", "c"},
      {"x\"a,b\"y,c", ',', "x\"a,b\"y", "c"},
      {"\"a,b\"", ',', "\"a,b\"", ""},
      {"\"a,b", ',', "\"a", "b"},                    // unclosed quote hides nothing
      {"\"a\"\"b,c\",d", ',', "\"a\"\"b", "c\",d"},  // only the first stretch counts
      {"a;b;", ';', "a", "b;"},
      // The accent is a trail byte of some GBK characters; it never matches one.
      {"\x81\x60x`y", '`', "\x81\x60x", "y"},
  };
  for (const Case& c : cases) {
    // CutOutsideQuotes shortens its argument to the rest, so it works on a copy, and the second
    // check reads that copy.
    std::string source = c.source;
    EXPECT_EQ(CutOutsideQuotes(source, c.c), c.part) << c.source;
    EXPECT_EQ(source, c.rest) << c.source;
  }
}

// Cutting a text into all its parts gives what cutting its front off part
// by part gives, moving nothing: a long list is taken apart in linear work.
TEST(QuoteCutter, CutsThePartsCutOutsideQuotesCutsWithoutMovingTheRest) {
  // The texts cover the empty text, doubled and trailing separators, an unclosed quote and high
  // bytes, so the cutter must agree with repeated cutting at every edge. A trailing separator
  // gives no empty last part, because the cutting loop stops once the rest is empty.
  const std::string texts[] = {"",         "a,b,,c,",           "\"a,b\",c", "\"a\"\"b,c\",d,e",
                               "x\"a,b,y", ",\x81,x,\xD6\xD0,", "\"\",\"\""};
  for (const std::string& text : texts) {
    std::string rest = text;
    std::vector<std::string> cut;
    while (!rest.empty()) cut.push_back(CutOutsideQuotes(rest, ','));
    std::vector<std::string> parts;
    // Done is checked before every Next, so an empty text gives no parts, just as the while loop
    // above never runs.
    for (QuoteCutter cutter(text, ','); !cutter.Done();) parts.push_back(cutter.Next());
    EXPECT_EQ(parts, cut) << text;
  }
  std::string list;
  // Each repeat holds one quoted part and one number, so 20,000 repeats give 40,000 parts.
  for (int i = 0; i < 20'000; ++i) list += "\"a,b\",7,";
  ThreadWorkCount() = {};
  std::size_t count = 0;
  for (QuoteCutter cutter(list, ','); !cutter.Done(); cutter.Next()) ++count;
  EXPECT_EQ(count, 40'000u);
  // Cutting the front off again and again would move the remaining bytes each time, which is
  // quadratic. No bytes moved and a search bound of four bytes per input byte keep the work
  // linear.
  EXPECT_EQ(ThreadWorkCount().BytesMoved, 0u);
  EXPECT_LT(ThreadWorkCount().BytesSearched, 4 * list.size());
}

// PosOutsideQuotes answers a 1-based position and 0 for none, so the "+" in "a+b" is at 2.
TEST(PosOutsideQuotes, SkipsQuotedStretches) {
  EXPECT_EQ(PosOutsideQuotes("+", "a+b"), 2u);
  EXPECT_EQ(PosOutsideQuotes("+", "\"+\"+b"), 4u);
  EXPECT_EQ(PosOutsideQuotes("+", "\"+\""), 0u);
  // Here every quoted stretch is skipped, not only the first: the quote at 4 opens a stretch
  // closing at 6, so the "+" at 5 is passed and the one at 7 is found.
  EXPECT_EQ(PosOutsideQuotes("+", "\"a\"\"+\"+"), 7u);
  EXPECT_EQ(PosOutsideQuotes("+", "x\"ab+"), 5u);  // an unclosed quote does not hide
  // A quote that is itself sought is found and does not open a stretch.
  EXPECT_EQ(PosOutsideQuotes("\"", "ab\"c"), 3u);
}

// A quote anywhere gives 0, ahead of every other form. 4 is true or false in any case. 1 takes
// signs and digits, even none. 2 needs a dot or an E with something after it, so "1E+" is 2 but
// "1E" is 3. Everything else is 3.
TEST(ClassifyText, GivesTheFormOfAValue) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"\"x\"", 0}, {"a\"", 0},  {"TRUE", 4}, {"false", 4},   {"", 1},      {"12", 1},   {"-3", 1}, {"+-", 1},
      {"1.5", 2},   {".", 2},    {"1E5", 2},  {"2e-3", 2},    {"1E+", 2},   {"1E", 3},   {"E5", 3}, {"x", 3},
      {"1x", 3},    {"A[1]", 3}, {"$FF", 3},  {"12\"a\"", 0}, {"1E\"5", 0}, {"1.5x", 3}, {"-.", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyText(c.text), c.code) << c.text;
}

// Only ASCII letters that stand as whole characters fold. A letter after a lead byte is that
// character's trail byte and must match exactly.
TEST(SameNoCase, FoldsOnlyLettersThatAreWholeCharacters) {
  EXPECT_TRUE(gbk::equalsNoCase("abc", "ABC"));
  EXPECT_TRUE(gbk::equalsNoCase("", ""));
  EXPECT_FALSE(gbk::equalsNoCase("ab", "abc"));
  EXPECT_FALSE(gbk::equalsNoCase("abd", "ABC"));
  EXPECT_TRUE(
      gbk::equalsNoCase("\x81"
                        "a",
                        "\x81"
                        "a"));
  EXPECT_FALSE(
      gbk::equalsNoCase("\x81"
                        "a",
                        "\x81"
                        "A"));  // a trail byte is no letter
  // Different lead bytes make different characters, even when the trail bytes are equal.
  EXPECT_FALSE(
      gbk::equalsNoCase("\x81"
                        "a",
                        "\x82"
                        "a"));
  EXPECT_TRUE(gbk::equalsNoCase("x\x81", "X\x81"));  // a lone lead byte at the end
  EXPECT_TRUE(
      gbk::equalsNoCase("\xFF"
                        "a",
                        "\xFF"
                        "A"));  // 0xFF leads no character
}

// For every text, the in-place form must leave exactly what the copying form returns, including
// one, two and three quotes and a quote in the middle.
TEST(DropQuotes, DropsOneQuoteAtEachEndInPlaceAsInACopy) {
  for (const char* text : {"\"ab\"", "\"ab", "ab\"", "ab", "\"", "\"\"", "\"\"\"", "", "\"a\"b\""}) {
    std::string inPlace = text;
    script::DropQuotesInPlace(inPlace);
    EXPECT_EQ(inPlace, script::DropQuotes(text)) << text;
  }
  std::string text = "\"ab\"";
  script::DropQuotesInPlace(text);
  EXPECT_EQ(text, "ab");
  // A single quote is both ends of the text, and dropping it leaves nothing.
  text = "\"";
  script::DropQuotesInPlace(text);
  EXPECT_EQ(text, "");
}

// Values round to 15 significant digits, so 0.1 + 0.2 gives "0.3" and 999999999999999.9 rounds up
// to 1E15. Plain notation holds from 0.00001 up to 15 integer digits. Beyond that the form is E
// notation with no plus sign and no leading exponent zeros, and -0.0 gives "0".
TEST(FormatNumber, WritesFifteenSignificantDigits) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {7, "7"},
      {2.5, "2.5"},
      {-3, "-3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {123456.789, "123456.789"},
      {1e14, "100000000000000"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {999999999999999.9, "1E15"},
      {1.5e20, "1.5E20"},
      {0.00001, "0.00001"},
      {0.000015, "0.000015"},
      {1.5e-6, "1.5E-6"},
      {-2.5e-7, "-2.5E-7"},
      {123456789012345678.0, "1.23456789012346E17"},
  };
  for (const Case& c : cases) EXPECT_EQ(script::FormatNumber(c.value), c.text) << c.value;
}

// The product overflows to infinity, and FormatNumber throws EConvertError instead of writing
// text.
TEST(FormatNumber, RefusesValuesThatAreNotFinite) { EXPECT_THROW(script::FormatNumber(1e308 * 10), EConvertError); }

TEST(ScriptText, SearchesNeverMatchATrailByte) {
  // "\x81\x5B" is one character whose second byte is "[".
  EXPECT_EQ(gbk::find("\x81\x5B[", '['), 2u);
  EXPECT_EQ(gbk::find("\x81\x5B,[", '['), 3u);
}

TEST(ScriptText, FindsSeparatorsBesideDoubleByteCharacters) {
  // "," can be no second byte: after a lead byte it stands alone.
  EXPECT_EQ(gbk::find("\x81,x,", ','), 1u);
  // The lead byte takes the byte after it as one character, so the search goes on at 2.
  EXPECT_EQ(gbk::find("\xD5\x66;", ';'), 2u);
  // The third argument is the index to start from, so the comma at 1 is passed over.
  EXPECT_EQ(gbk::find("a,b,c", ',', 2), 3u);
  EXPECT_EQ(gbk::find("a,b", ',', 5), script::npos);
  EXPECT_EQ(gbk::find("abc", ','), script::npos);
  // Searching for a text steps over the double-byte character in the same way: "x" is at 2, the
  // space at 3 and "f" at 4.
  EXPECT_EQ(gbk::find("\xD5\x66x f", "f"), 4u);
  // FindOutsideQuotes answers 0-based, unlike PosOutsideQuotes: the quoted "[" at 1 is skipped and
  // 3 is found.
  EXPECT_EQ(script::FindOutsideQuotes("\"[\"[", '['), 3u);
}

}  // namespace

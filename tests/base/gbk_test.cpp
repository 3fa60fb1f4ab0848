#include "base/gbk.h"

#include <gtest/gtest.h>

#include "base/workcount.h"

namespace {
// 中文 in GBK, and 說 whose trail byte is "f" (0x66).
const std::string kZhongWen = "\xD6\xD0\xCE\xC4";
const std::string kShuo = "\xD5\x66";
// 誠: trail byte 0x5C is "\".
const std::string kCheng = "\xD5\x5C";
}  // namespace

TEST(Gbk, ConvertsBothWays) {
  EXPECT_EQ(gbk::toUtf8(kZhongWen), "中文");
  EXPECT_EQ(gbk::fromUtf8("中文 ok"), kZhongWen + " ok");
  EXPECT_EQ(gbk::toUtf16("a" + kZhongWen), u"a中文");
  EXPECT_EQ(gbk::fromUtf16(u"中文"), kZhongWen);
}

TEST(Gbk, BrokenBytesBecomeReplacementCharacters) {
  EXPECT_EQ(gbk::toUtf16("a\xD6"), u"a\uFFFD");
  EXPECT_EQ(gbk::toUtf8("\xD6"), "\xEF\xBF\xBD");
  // A character GBK cannot hold.
  EXPECT_EQ(gbk::fromUtf8("\xF0\x9F\x98\x80x"), "?x");
}

TEST(Gbk, CaseFoldingLeavesDoubleByteCharactersAlone) {
  EXPECT_EQ(gbk::upper("ab" + kShuo + "c"), "AB" + kShuo + "C");
  EXPECT_EQ(gbk::lower("AB" + kShuo), "ab" + kShuo);
  EXPECT_TRUE(gbk::equalsNoCase("Index.TXT", "index.txt"));
  EXPECT_TRUE(gbk::startsWithNoCase("sys01://a.bmp", "SYS"));
  EXPECT_TRUE(gbk::startsWithNoCase(kShuo + "x", kShuo));
  EXPECT_FALSE(gbk::startsWithNoCase("sy", "SYS"));
  EXPECT_FALSE(gbk::startsWithNoCase(kCheng + "x", kShuo));
}

TEST(Gbk, SearchesNeverMatchTrailBytes) {
  std::string text = kCheng + "\\x";
  EXPECT_EQ(gbk::find(text, '\\'), 2u);
  EXPECT_EQ(gbk::findLastOf("d\\" + kCheng + ".txt", "\\:"), 1u);
  EXPECT_EQ(gbk::find(kShuo + "f", "f"), 2u);
  EXPECT_EQ(gbk::findNoCase("x" + kShuo + "F", "f"), 3u);
  EXPECT_TRUE(gbk::contains("BEGIN x END;", "END;"));
  EXPECT_FALSE(gbk::contains(kShuo, "f"));
  EXPECT_EQ(gbk::replaceChar(kCheng + "\\", '\\', '/'), kCheng + "/");
  EXPECT_EQ(gbk::replaceChar(kShuo + "\\" + kCheng, '\\', "//"), kShuo + "//" + kCheng);
}

TEST(Gbk, CharacterBoundaries) {
  std::string text = "a" + kZhongWen + "b";
  EXPECT_EQ(gbk::nextChar(text, 0), 1u);
  EXPECT_EQ(gbk::nextChar(text, 1), 3u);
  EXPECT_EQ(gbk::prevChar(text, 5), 3u);
  EXPECT_EQ(gbk::prevChar(text, 6), 5u);
  EXPECT_TRUE(gbk::isCharStart(text, 3));
  EXPECT_FALSE(gbk::isCharStart(text, 2));
  EXPECT_EQ(gbk::nextChar("\xD6", 0), 1u);  // a lone lead byte at the end
}

TEST(Gbk, ALeadByteWithoutAValidTrailByteStandsAlone) {
  // 81 22: a lead byte and a quote; 81 2F: a lead byte and a slash; 81 7F
  // and 81 FF: no trail bytes either. 81 40 and 81 80 are whole characters.
  struct Case {
    std::string text;
    std::size_t next;
  } cases[] = {{"\x81\"", 1}, {"\x81/", 1}, {"\x81\x7F", 1}, {"\x81\xFF", 1}, {"\x81\x40", 2}, {"\x81\x80", 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(gbk::nextChar(c.text, 0), c.next) << testing::PrintToString(c.text);
    EXPECT_EQ(gbk::isCharStart(c.text, 1), c.next == 1);
  }
  EXPECT_EQ(gbk::find("\x81/x", '/'), 1u);
  EXPECT_EQ(gbk::find("\x81\"x", "\"x"), 1u);
  EXPECT_TRUE(gbk::isSingle("\x81\"", 1, '"'));
  // Boundaries after a run of characters: 說說 then a lead byte and a quote.
  std::string run = kShuo + kShuo + "\x81\"";
  EXPECT_TRUE(gbk::isCharStart(run, 4));
  EXPECT_TRUE(gbk::isCharStart(run, 5));
  EXPECT_FALSE(gbk::isCharStart(run, 3));
  EXPECT_EQ(gbk::prevChar(run, 5), 4u);
  EXPECT_EQ(gbk::prevChar(run, 4), 2u);
}

TEST(Gbk, SearchesFromAPlaceReadBackOnlyToTheLastByteNoCharacterSpans) {
  // 說說說 then "ab": from the trail byte of a pair, the next character.
  const std::string text = kShuo + kShuo + kShuo + "ab";
  struct Case {
    std::size_t from, start;
  } cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 4}, {5, 6}, {7, 7}, {8, 8}, {20, 8}};
  for (const Case& c : cases) EXPECT_EQ(gbk::charStartFrom(text, c.from), c.start) << c.from;
  EXPECT_EQ(gbk::find(text, "f", 1), std::string::npos);
  EXPECT_EQ(gbk::find(text, "b", 3), 7u);

  // Searches from many places of a long text read each place's own
  // neighbourhood, not the text before it.
  std::string page;
  for (int i = 0; i < 20000; ++i) page += "<p>" + kZhongWen;
  ThreadWorkCount() = {};
  std::size_t found = 0;
  for (std::size_t at = gbk::find(page, "<p>"); at != std::string::npos; at = gbk::find(page, "<p>", at + 1)) ++found;
  EXPECT_EQ(found, 20000u);
  EXPECT_LT(ThreadWorkCount().BytesSearched, 4 * page.size());
}

// A long needle that nearly matches everywhere is looked for reading the
// text once, not once for every place it could start; a match still starts
// on a character boundary only, with or without case.
TEST(Gbk, LongNeedlesAreFoundReadingTheTextOnce) {
  const std::string text(100'000, 'a');
  const std::string almost = std::string(5000, 'a') + "b";
  ThreadWorkCount() = {};
  EXPECT_EQ(gbk::find(text, almost), std::string::npos);
  EXPECT_EQ(gbk::find(text + "b", almost), text.size() + 1 - almost.size());
  EXPECT_EQ(gbk::findNoCase(text + "B", std::string(5000, 'A') + "b"), text.size() + 1 - almost.size());
  EXPECT_LT(ThreadWorkCount().BytesSearched, 8 * text.size());
  // "\x81" "A" is one character: a needle that would start on its "A" is
  // found only where a character starts.
  std::string pairs;
  for (int i = 0; i < 20; ++i)
    pairs +=
        "\x81"
        "A";
  const std::string needle = "A" + pairs.substr(0, 37);
  EXPECT_EQ(gbk::find(pairs, needle), std::string::npos);
  EXPECT_EQ(gbk::find("A" + pairs, needle), 0u);
}

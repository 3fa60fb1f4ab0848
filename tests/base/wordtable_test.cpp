// How a word table finds the entry of a text: each rule, case and GBK
// characters, an entry's own rule, the first entry in the table's order,
// and the hashed form over several tables.
#include "base/wordtable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 說: its trail byte is "f" (0x66), which must never fold to "F".
const std::string kShuo = "\xD5\x66";
const std::string kShuoFolded = "\xD5\x46";
// 中文.
const std::string kZhongWen = "\xD6\xD0\xCE\xC4";

TEST(WordTable, EachRuleTellsWhetherATextHasAWord) {
  struct Case {
    WordRule rule;
    std::string text;
    std::string word;
    bool has;
  };
  const Case cases[] = {
      {WordRule::Exact, "CLOSE", "CLOSE", true},
      {WordRule::Exact, "close", "CLOSE", false},
      {WordRule::Exact, "CLOSE ", "CLOSE", false},
      {WordRule::Exact, kZhongWen, kZhongWen, true},

      {WordRule::Upper, "GetText", "GETTEXT", true},
      {WordRule::Upper, "GETTEXT", "GETTEXT", true},
      {WordRule::Upper, "GETTEXTS", "GETTEXT", false},
      // A word with small letters answers only itself.
      {WordRule::Upper, "Mixed", "Mixed", true},
      {WordRule::Upper, "MIXED", "Mixed", false},
      // Only single-byte letters fold: a trail byte that looks like a letter
      // stays as it is.
      {WordRule::Upper, "a" + kShuo, "A" + kShuo, true},
      {WordRule::Upper, "a" + kShuo, "A" + kShuoFolded, false},

      {WordRule::FirstWord, "create win1", "CREATE", true},
      {WordRule::FirstWord, "hide", "HIDE", true},
      {WordRule::FirstWord, "CREATE\t win1", "CREATE", true},
      {WordRule::FirstWord, "CREATEwin1", "CREATE", false},
      // The first word ends at the first blank, even a leading one.
      {WordRule::FirstWord, " CREATE win1", "CREATE", false},
      {WordRule::FirstWord, kZhongWen + " x", kZhongWen, true},

      {WordRule::Prefix, "RUNSCRIPT go()", "RUNSCRIPT ", true},
      {WordRule::Prefix, "RUNSCRIPT ", "RUNSCRIPT ", true},
      {WordRule::Prefix, "runscript go()", "RUNSCRIPT ", false},
      {WordRule::Prefix, "RUN", "RUNSCRIPT ", false},
      {WordRule::Prefix, kZhongWen + "x", kZhongWen, true},

      {WordRule::Targeted, "____top____x", "TOP", true},
      {WordRule::Targeted, "____ Top ____", "TOP", true},
      {WordRule::Targeted, "____TOPX____x", "TOP", false},
      // No second mark: no target at all.
      {WordRule::Targeted, "____TOP", "TOP", false},
      {WordRule::Targeted, "x____TOP____", "TOP", false},
      {WordRule::Targeted, "____" + kZhongWen + "____", kZhongWen, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasWord(c.rule, c.text, c.word), c.has) << int(c.rule) << " [" << c.text << "] [" << c.word << "]";
}

using Entry = WordEntry<int, char>;

TEST(WordTable, TheFirstEntryThatTheTextHasRunsByItsOwnRuleOrTheTables) {
  static constexpr Entry kEntries[] = {
      {"SBSB", 1, WordRule::Exact}, {"CLOSE", 2, WordRule::Exact}, {"CAN", 3}, {"CANSIZE", 4}, {"", 5},
  };
  static constexpr WordTable<WordRule::Prefix, Entry> kTable(kEntries);
  struct Case {
    const char* text;
    int ran;  // 0: none
  };
  const Case cases[] = {
      {"SBSB", 1}, {"SBSB more", 5}, {"CLOSE", 2}, {"CLOSED", 5}, {"CANSIZE", 3}, {"CA", 5}, {"", 5},
  };
  for (const Case& c : cases) {
    const Entry* found = kTable.Find(c.text);
    EXPECT_EQ(found ? found->Run : 0, c.ran) << c.text;
  }
}

TEST(WordTable, AFilterPassesOverTheEntriesItRefuses) {
  static constexpr Entry kEntries[] = {{"LEFT ", 1, {}, 'h'}, {"LEFT", 2}};
  static constexpr WordTable<WordRule::Prefix, Entry> kTable(kEntries);
  const auto notHint = [](const Entry& e) { return e.With != 'h'; };
  EXPECT_EQ(kTable.Find("LEFT 3")->Run, 1);
  EXPECT_EQ(kTable.Find("LEFT 3", notHint)->Run, 2);
  EXPECT_EQ(kTable.Find("TOP 3", notHint), nullptr);
}

TEST(WordTable, TheHashedFormFindsAsTheTableWouldAndKeepsEveryEntryOfAWord) {
  static constexpr Entry kFirst[] = {{"HIDE", 1}, {"SETPORT", 2, WordRule::Exact}, {"Mixed", 3}};
  static constexpr Entry kSecond[] = {{"HIDE", 4}, {"SHOW", 5}};
  const WordIndex<WordRule::Upper, Entry> index(kFirst, kSecond);
  struct Case {
    const char* text;
    int ran;  // 0: none
  };
  const Case cases[] = {
      {"HIDE", 1}, {"hide", 1}, {"SETPORT", 2}, {"SetPort", 0}, {"Mixed", 3}, {"MIXED", 0}, {"show", 5}, {"NONE", 0},
  };
  for (const Case& c : cases) {
    const Entry* found = index.Find(c.text);
    EXPECT_EQ(found ? found->Run : 0, c.ran) << c.text;
  }
  const auto* all = index.FindAll("Hide");
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0]->Run, 1);
  EXPECT_EQ((*all)[1]->Run, 4);
}

}  // namespace

#include "markup/layout/wordcutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Words = std::vector<std::string>;

TEST(CutWords, SplitsAtBlanksSignsAndDoubleByteCharacters) {
  struct Case {
    const char* text;
    Words words;
  } cases[] = {
      // 中文，测试: the full-width comma joins the word before it.
      {"\xD6\xD0\xCE\xC4\xA3\xAC\xB2\xE2\xCA\xD4", {"\xD6\xD0", "\xCE\xC4\xA3\xAC", "\xB2\xE2", "\xCA\xD4"}},
      {"Hello, world", {"Hello,", " ", "world"}},
      {"a.b:c?d!e", {"a.", "b:", "c?", "d!", "e"}},
      {"a\rb", {"a\r", "b"}},
      {"li\nne", {"line"}},
      {"ab\xD6\xD0"
       "cd",
       {"ab", "\xD6\xD0", "cd"}},
      // Glued punctuation with nothing before it stands alone.
      {"\xA1\xA3"
       "x",
       {"\xA1\xA3", "x"}},
      // 。！？： after a Latin word.
      {"ok\xA1\xA3", {"ok\xA1\xA3"}},
      // A lone lead byte at the end is a character of its own.
      {"a\xB0", {"a", "\xB0"}},
      {"", {}},
      // 《围棋》、: the title marks keep with the characters inside them, the
      // enumeration comma with the character before it.
      {"\xA1\xB6\xCE\xA7\xC6\xE5\xA1\xB7\xA1\xA2", {"\xA1\xB6\xCE\xA7", "\xC6\xE5\xA1\xB7\xA1\xA2"}},
      // An opening mark before a Latin word joins that word: (ok).
      {"\xA3\xA8ok\xA3\xA9", {"\xA3\xA8ok\xA3\xA9"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CutWords(c.text), c.words) << c.text;
}

TEST(CutWords, CharacterReferencesBecomeWideWords) {
  struct Case {
    const char* text;
    Words words;
  } cases[] = {
      {"&#20013;", {"\n&#20013;"}},
      // The token runs on through letters, so this is no number.
      {"&#20013x", {"&#20013x"}},
      {"&#20013 x", {"\n&#20013;", " ", "x"}},
      {"&#$4E2D;!", {"\n&#$4E2D;", "!"}},
      // The reference ends the word it joins.
      {"ab&#65;cd", {"ab\n&#65;", "cd"}},
      // No number after "&#": plain text.
      {"a&#x;b", {"a&#x;b"}},
      {"&#$;", {"&#$;"}},
      {"&#$", {"&#$"}},
      {"&# 65;", {"&# ", "65;"}},
      {"&#99999999;", {"&#99999999;"}},
      {"&#$110000;", {"&#$110000;"}},
      {"&#\xD6\xD0", {"&#", "\xD6\xD0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CutWords(c.text), c.words) << c.text;
}

TEST(IsWideCharacterCode, NeedsADigitAndAValueUpToU10FFFF) {
  struct Case {
    const char* token;
    bool code;
  } cases[] = {
      {"20013", true},
      {"$4E2D", true},
      {"$4e2d", true},
      {"1114111", true},
      {"1114112", false},
      {"$10FFFF", true},
      {"$110000", false},
      {"$", false},
      {"", false},
      {"12a", false},
      {"0000000000000000000065", true},
      {"-5", false},
      {"$G", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWideCharacterCode(c.token), c.code) << c.token;
}

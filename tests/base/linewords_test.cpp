#include "base/linewords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Cuts a text the way the line breakers do: double-byte characters one by
// one, single bytes into words.
Words cut(std::string_view text) {
  LineWords words;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size()) {
      words.AppendCharacter(text.substr(i, 2));
      ++i;
    } else {
      words.AppendByte(text[i]);
    }
  }
  return words.Finish();
}

}  // namespace

TEST(LineWords, ClosingMarksKeepWithTheCharacterBeforeAndOpeningMarksWithTheOneAfter) {
  struct Case {
    const char* name;
    std::string_view text;
    Words words;
  } cases[] = {
      {"说“好”", "\xCB\xB5\xA1\xB0\xBA\xC3\xA1\xB1", {"\xCB\xB5", "\xA1\xB0\xBA\xC3\xA1\xB1"}},
      {"甲‘乙’", "\xBC\xD7\xA1\xAE\xD2\xD2\xA1\xAF", {"\xBC\xD7", "\xA1\xAE\xD2\xD2\xA1\xAF"}},
      {"甲（乙）", "\xBC\xD7\xA3\xA8\xD2\xD2\xA3\xA9", {"\xBC\xD7", "\xA3\xA8\xD2\xD2\xA3\xA9"}},
      {"《甲》、乙；",
       "\xA1\xB6\xBC\xD7\xA1\xB7\xA1\xA2\xD2\xD2\xA3\xBB",
       {"\xA1\xB6\xBC\xD7\xA1\xB7\xA1\xA2", "\xD2\xD2\xA3\xBB"}},
      {"「甲」『乙』",
       "\xA1\xB8\xBC\xD7\xA1\xB9\xA1\xBA\xD2\xD2\xA1\xBB",
       {"\xA1\xB8\xBC\xD7\xA1\xB9", "\xA1\xBA\xD2\xD2\xA1\xBB"}},
      {"甲，乙。", "\xBC\xD7\xA3\xAC\xD2\xD2\xA1\xA3", {"\xBC\xD7\xA3\xAC", "\xD2\xD2\xA1\xA3"}},
      // Two opening marks wait together for their character.
      {"“《甲", "\xA1\xB0\xA1\xB6\xBC\xD7", {"\xA1\xB0\xA1\xB6\xBC\xD7"}},
      // A closing mark with nothing before it, an opening one at the end.
      {"”甲“", "\xA1\xB1\xBC\xD7\xA1\xB0", {"\xA1\xB1", "\xBC\xD7", "\xA1\xB0"}},
      // An opening mark after a Latin word starts a word of its own.
      {"ab“cd”",
       "ab\xA1\xB0"
       "cd\xA1\xB1",
       {"ab",
        "\xA1\xB0"
        "cd\xA1\xB1"}},
      {"a, b", "a, b", {"a,", " ", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(cut(c.text), c.words) << c.name;
}

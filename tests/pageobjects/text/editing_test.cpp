// Editing sequences over text holding 說 (D5 66) and 這 (DF 40), whose
// trail bytes are the letters "f" and "@": both text boxes step over and
// delete whole characters and never leave half of one.
#include <gtest/gtest.h>

#include <sstream>

#include "base/gbk.h"
#include "boxharness.h"
#include "pageobjects/text/selfedit.h"

namespace {

constexpr char kStart[] =
    "a\xD5\x66"
    "b\xDF\x40"
    "c";  // a說b這c

// No byte is a lead byte left without its trail byte.
bool WholeCharacters(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = gbk::nextChar(text, i);
    if (next == i + 1 && gbk::isLeadByte(static_cast<unsigned char>(text[i]))) return false;
    i = next;
  }
  return true;
}

struct Sequence {
  // Keys separated by blanks: L R H E (Left, Right, Home, End), B D
  // (Backspace, Delete), or "+" and bytes to type.
  const char* keys;
  const char* result;
};

const Sequence kSequences[] = {
    {"E B",
     "a\xD5\x66"
     "b\xDF\x40"},
    {"R R B",
     "ab\xDF\x40"
     "c"},
    {"R R L B",
     "\xD5\x66"
     "b\xDF\x40"
     "c"},
    {"E L L B",
     "a\xD5\x66\xDF\x40"
     "c"},
    {"E L L L D",
     "a\xD5\x66\xDF\x40"
     "c"},
    {"R D D",
     "a\xDF\x40"
     "c"},
    {"R R R R D",
     "a\xD5\x66"
     "b\xDF\x40"},
    {"E L B B B", "ac"},
    {"R +\xDF\x40 D",
     "a\xDF\x40"
     "b\xDF\x40"
     "c"},
    {"H D D D D D D D", ""},
    {"E B B B B B B", ""},
};

template <class Box>
void Play(Box& box, std::string_view keys) {
  std::istringstream in{std::string(keys)};
  for (std::string key; in >> key;) {
    if (key[0] == '+') {
      for (char c : key.substr(1)) box.Press(c);
      continue;
    }
    switch (key[0]) {
      case 'L': box.Key(VK_LEFT); break;
      case 'R': box.Key(VK_RIGHT); break;
      case 'H': box.Key(VK_HOME); break;
      case 'E': box.Key(VK_END); break;
      case 'D': box.Key(VK_DELETE); break;
      case 'B': box.Backspace(); break;
    }
  }
}

struct SingleLine {
  TSelfEdit edit;
  void Key(std::uint16_t key) { edit.KeyUp(key, 0); }
  void Backspace() { Key(VK_BACK); }
  void Press(char c) { edit.KeyPress(c); }
  std::string Text() const { return edit.Text(); }
};

struct Multi : BoxHarness {
  void Key(std::uint16_t key) { BoxHarness::Key(key); }
  void Backspace() { Type("\b"); }
  void Press(char c) { box.KeyPress(c); }
  // One paragraph: its text after the leading return.
  std::string Text() const { return BoxHarness::Text().substr(1); }
};

}  // namespace

TEST(EditingGbk, SequencesKeepWholeCharactersInBothBoxes) {
  for (const Sequence& s : kSequences) {
    SingleLine single;
    single.edit.SetText(kStart);
    Play(single, s.keys);
    EXPECT_EQ(single.Text(), s.result) << "single-line: " << s.keys;
    EXPECT_TRUE(WholeCharacters(single.Text())) << s.keys;

    Multi multi;
    multi.box.SetText(kStart);
    Play(multi, s.keys);
    std::string text = multi.Text();
    EXPECT_EQ(text, *s.result ? s.result : "\r") << "multi-line: " << s.keys;
    EXPECT_TRUE(WholeCharacters(text)) << s.keys;
  }
}

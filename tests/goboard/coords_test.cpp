#include "goboard/coords.h"

#include <gtest/gtest.h>

TEST(Coords, LettersSkipIAndRunToV) {
  const struct {
    int number;
    char letter;
  } cases[] = {{1, 'A'}, {8, 'H'}, {9, 'J'}, {16, 'Q'}, {19, 'T'}, {20, 'U'}, {21, 'V'}};
  for (const auto& c : cases) {
    EXPECT_EQ(CoordLetter(c.number), std::string(1, c.letter)) << c.number;
    EXPECT_EQ(LetterToCoord(c.letter), c.number) << c.letter;
    EXPECT_EQ(LetterToCoord(static_cast<char>(c.letter - 'A' + 'a')), c.number) << c.letter;
  }
}

TEST(Coords, OtherNumbersAndCharactersHaveNoLetter) {
  std::string s = "keep";
  for (int n : {0, -1, 22, 250}) {
    // CoordToLetter writes nothing for an invalid number, so `s` still reading "keep" shows that.
    CoordToLetter(n, s);
    EXPECT_EQ(s, "keep") << n;
  }
  for (char ch : {'I', 'i', 'W', 'X', 'Z', 'w', '0', '[', '\0', '\xB0'}) EXPECT_EQ(LetterToCoord(ch), 0) << ch;
}

#include "markup/layout/linepropertylist.h"

#include <gtest/gtest.h>

TEST(TLinePropertyList, HeightsRiseAndResetToMinusOne) {
  TLinePropertyList lines;
  lines.SetLineHeight(3, 14);
  lines.SetLineHeight(3, 12);
  EXPECT_EQ(lines.GetLineHeight(3), 14);
  lines.SetSpaceAbove(3, 4);
  lines.SetSpaceBelow(3, 2);
  EXPECT_EQ(lines.GetLineHeight(3), 18);
  lines.SetLineHeight(3, -1);
  int above = 9, below = 9;
  lines.GetLineSpaces(3, above, below);
  EXPECT_EQ(lines.GetLineHeight(3), -1);
  EXPECT_EQ(above, 0);
  EXPECT_EQ(below, 0);
  lines.SetLineHeight(3, 10);
  EXPECT_EQ(lines.GetLineHeight(3), 10);
  lines.SetLineHeight(4, -1);  // a new line keeps -1 as given
  EXPECT_EQ(lines.GetLineHeight(4), -1);
}

TEST(TLinePropertyList, SpacesNeedAKnownLineAndOnlyGrowOrReset) {
  TLinePropertyList lines;
  lines.SetSpaceAbove(7, 4);
  EXPECT_EQ(lines.GetLineHeight(7), -1);
  int above = 9, below = 9;
  lines.GetLineSpaces(7, above, below);
  EXPECT_EQ(above, 0);
  EXPECT_EQ(below, 0);

  lines.SetLineHeight(2, 16);
  lines.SetSpaceAbove(2, 5);
  EXPECT_EQ(lines.GetLineHeight(2), 21);
  lines.SetSpaceAbove(2, 3);
  EXPECT_EQ(lines.GetLineHeight(2), 21);
  lines.SetSpaceAbove(2, -1);
  EXPECT_EQ(lines.GetLineHeight(2), 15);
  lines.SetSpaceBelow(2, 6);
  lines.SetSpaceBelow(2, 1);
  lines.GetLineSpaces(2, above, below);
  EXPECT_EQ(above, -1);
  EXPECT_EQ(below, 6);
}

TEST(TLinePropertyList, WidthComesFromTheOwnerForKnownLines) {
  TLinePropertyList lines;
  lines.SetLineHeight(1, 12);
  EXPECT_EQ(lines.GetLineWidth(1), -1);  // no owner
  lines.OnGetLineWidth = [](int& line) { line = line * 100 + 7; };
  EXPECT_EQ(lines.GetLineWidth(1), 107);
  EXPECT_EQ(lines.GetLineWidth(2), -1);
  lines.SetLineWidth(2, 50);
  EXPECT_EQ(lines.GetLineWidth(2), -1);
  lines.Clear();
  EXPECT_EQ(lines.GetLineWidth(1), -1);
  EXPECT_EQ(lines.GetLineHeight(1), -1);
}

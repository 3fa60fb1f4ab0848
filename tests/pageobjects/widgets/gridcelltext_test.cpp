// Cell texts of the record grid: cells of a row, link and picture markers.
#include "pageobjects/widgets/gridcelltext.h"

#include <gtest/gtest.h>

#include <string>

TEST(GridCellText, CellsOfARow) {
  EXPECT_EQ(CellItem("a; b ;c", 0), "a");
  EXPECT_EQ(CellItem("a; b ;c", 1), "b");
  EXPECT_EQ(CellItem("a; b ;c", 2), "c");
  EXPECT_EQ(CellItem("a; b ;c", 3), "");
  EXPECT_EQ(CellItem("\"x;y\";z", 1), "z");  // a quoted item runs to its closing quote
}

TEST(GridCellText, LinkAndPictureMarkers) {
  struct Case {
    std::string cell, shown, link;
  } cases[] = {
      {"HREF:[RUN://f(1)]Go", "Go", "RUN://f(1)"},
      {"see HREF:[x] here", "see  here", "x"},
      {"HREF:[open", "HREF:[open", "open"},  // without "]" the text stays; the link runs to the end
      {"HREF:nolink", "HREF:nolink", ""},
      {"x IMG:[p1] y", "IMG:p1", ""},
      {"IMG:[p1", "IMG:[p1", ""},
      {"HREF:[go]IMG:[p2]", "IMG:p2", "go"},
      // 乚 = 81 5D ends in "]".
      {"HREF:[\x81\x5Dx]Go", "Go", "\x81\x5Dx"},
      {"plain", "plain", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellDisplayText(c.cell), c.shown) << c.cell;
    EXPECT_EQ(CellLink(c.cell), c.link) << c.cell;
  }
}

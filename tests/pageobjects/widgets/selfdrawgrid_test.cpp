// The record grid as a window control on the offscreen platform, with the
// fixed-metrics font: rows around the header and the pinned record, rows
// that grow and shrink, column widths, cell painting, links, pictures and
// the selection while scrolling.
#include "pageobjects/widgets/selfdrawgrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/sysutils.h"
#include "platform/canvas.h"
#include "platform/controls/form.h"
#include "platform/controls/keycodes.h"
#include "platform/controls/simulatedinput.h"
#include "platform/cursor.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

namespace {

class Grid : public ::testing::Test {
protected:
  Grid() {
    form.SetBounds(0, 0, 300, 200);
    form.Show();
    grid.SetParent(&form);
    grid.SetBounds(0, 0, 200, 100);
    grid.OnSendOut = [this](std::string& link) { sent.push_back(link); };
  }

  // The grid as it shows, painted afresh.
  std::unique_ptr<TBitmap> Shot() {
    grid.Repaint();
    auto shot = FilledBitmap(grid.Width(), grid.Height(), clFuchsia);
    grid.PaintTo(shot->Canvas(), 0, 0);
    return shot;
  }

  ScopedService<const FontProvider> fixed{FixedFontProvider()};
  TForm form;
  TSelfDrawGrid grid;
  std::vector<std::string> sent;
};

}  // namespace

TEST_F(Grid, RowsMapToRecordsAroundTheHeaderAndThePinnedRecord) {
  grid.SetHeaderString("Name; Rank");
  for (const char* text : {"n=a;", "n=me;", "n=b;"}) grid.AddData(text, false);
  struct Case {
    bool header, pinned;
    std::vector<std::string> rows;
  } cases[] = {
      {false, false, {"a;", "me;", "b;", ""}},
      {true, false, {"Name; Rank", "a;", "me;", "b;", ""}},
      {true, true, {"Name; Rank", "me;", "a;", "b;", ""}},
      {false, true, {"me;", "a;", "b;", ""}},
  };
  for (const auto& c : cases) {
    grid.SetShowHeader(c.header);
    if (c.pinned) grid.SetKeyValue("n", "ME");
    for (std::size_t row = 0; row < c.rows.size(); ++row)
      EXPECT_EQ(grid.RowText(static_cast<int>(row)), c.rows[row]) << c.header << c.pinned << " row " << row;
  }
}

TEST_F(Grid, RowsGrowWithTheRecordsAndNeverShrinkBelowTheMinimum) {
  grid.SetShowHeader(true);
  grid.SetRowCount(3);  // the header and two data rows
  grid.SetHeaderHeight(20);
  grid.SetCellHeight(30);
  grid.AddData("id=1;", true);
  EXPECT_EQ(grid.RowCount(), 3);
  grid.AddData("id=2;", true);
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.RowHeight(0), 20);
  EXPECT_EQ(grid.RowHeight(3), 30);
  grid.AddData(" ", true);  // ignored
  EXPECT_EQ(grid.RowCount(), 4);

  grid.SetShouldRows(6);
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.RowHeight(5), 30);
  for (const char* text : {"id=3;", "id=4;", "id=5;"}) grid.AddData(text, false);
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_TRUE(grid.DeleteNode("ID", "5"));
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_TRUE(grid.DeleteNode("id", "4"));
  EXPECT_EQ(grid.RowCount(), 6);  // not below the minimum
  EXPECT_FALSE(grid.DeleteNode("id", "9"));
  EXPECT_EQ(grid.Records().Count(), 3);

  // A page's minimum is held to a sane number of rows.
  grid.SetShouldRows(1 << 30);
  EXPECT_EQ(grid.RowCount(), limits::kGridRows);
}

TEST_F(Grid, WidthStringSetsColumnsFromTheFirst) {
  struct Case {
    std::string widths;
    std::vector<int> columns;
  } cases[] = {
      {"40;60", {40, 60, 64, 64, 64}},
      {" 9 ; ;8", {9, 64, 64, 64, 64}},  // an empty item ends the list
      {"1;2;3;4;5;6;7;", {1, 2, 3, 4, 5, 6, 7}},
      {"   ", {64, 64, 64, 64, 64}},
  };
  for (const auto& c : cases) {
    TSelfDrawGrid fresh;
    fresh.SetWidthString(c.widths);
    std::vector<int> columns;
    for (int col = 0; col < fresh.ColCount(); ++col) columns.push_back(fresh.ColWidth(col));
    EXPECT_EQ(columns, c.columns) << c.widths;
  }
  EXPECT_THROW(grid.SetWidthString("10;x"), EConvertError);
}

TEST_F(Grid, CellsArePaintedInTheirRowColoursAndClipped) {
  grid.SetWidthString("40;60");
  grid.SetShowHeader(true);
  grid.SetHeaderString("H");
  grid.SetHeaderHeight(20);
  grid.SetCellHeight(20);
  grid.SetOddColor(clYellow);
  grid.SetEvenColor(clLime);
  grid.SetSelectionColor(clBlue);
  TFont font = grid.Font();
  font.Color = clBlack;
  grid.SetFont(font);
  grid.AddData("a=x;b=yy;", false);
  grid.AddData("a=abcdefghijkl;", true);
  auto shot = Shot();
  // Rows: 0 header (0-19), 1 selected (20-39), 2 even (40-59), 3 odd.
  // Text starts 3 pixels in and is centred: 12 high in 20, top + 5;
  // each character is a box inset by one pixel.
  EXPECT_EQ(shot->Pixel(5, 10), clBlack);  // "H"
  EXPECT_EQ(shot->Pixel(5, 30), clBlack);  // "x"
  EXPECT_EQ(shot->Pixel(1, 30), clBlue);
  EXPECT_EQ(shot->Pixel(45, 30), clBlack);    // "yy" in column 1
  EXPECT_EQ(shot->Pixel(5, 50), clBlack);     // "abc..."
  EXPECT_EQ(shot->Pixel(36, 50), clBlack);    // the sixth character
  EXPECT_EQ(shot->Pixel(45, 50), clLime);     // clipped at its cell
  EXPECT_EQ(shot->Pixel(5, 70), clYellow);    // a row without a record
  EXPECT_EQ(shot->Pixel(150, 70), clYellow);  // ... in every column
}

// The row is cut along its columns: a column too narrow to show still
// takes its cell, and a quoted cell keeps its ";".
TEST_F(Grid, EachColumnShowsItsOwnCell) {
  grid.SetWidthString("0;30;30;30");
  grid.SetShowHeader(true);
  grid.SetHeaderString("A;\"B;C\";;D");
  grid.SetEvenColor(clLime);
  TFont font = grid.Font();
  font.Color = clBlack;
  grid.SetFont(font);
  auto shot = Shot();
  // Characters are boxes 6 pixels apart from 3 pixels into the cell.
  EXPECT_EQ(shot->Pixel(17, 10), clBlack);  // the third character of "B;C" in quotes
  EXPECT_EQ(shot->Pixel(35, 10), clLime);   // the empty cell
  EXPECT_EQ(shot->Pixel(65, 10), clBlack);  // "D"
  EXPECT_EQ(shot->Pixel(71, 10), clLime);   // ... alone
}

TEST_F(Grid, LinkCellsShowTheirTextTurnTheCursorAndSendOnRelease) {
  TFont font = grid.Font();
  font.Color = clBlack;
  grid.SetFont(font);
  grid.SetWidthString("40;60");
  grid.AddData("n=HREF:[RUN://f(1)]Go;m=plain;", true);
  auto shot = Shot();
  EXPECT_EQ(shot->Pixel(5, 12), clBlack);   // "G" at the cell's start
  EXPECT_NE(shot->Pixel(17, 12), clBlack);  // two characters only

  simulate::Move(grid, {10, 10});
  EXPECT_EQ(grid.Cursor(), crHandPoint);
  simulate::Release(grid, {10, 10});
  EXPECT_EQ(sent, std::vector<std::string>{"RUN://f(1)"});

  simulate::Move(grid, {50, 10});  // the plain cell
  EXPECT_EQ(grid.Cursor(), crDefault);
  simulate::Release(grid, {50, 10});
  simulate::Move(grid, {10, 10});
  simulate::Move(grid, {10, 60});  // a row without a record
  EXPECT_EQ(grid.Link(), "");
  EXPECT_EQ(sent.size(), 1u);

  // Over a header row without header items, nothing changes.
  grid.SetShowHeader(true);
  simulate::Move(grid, {10, 30});
  simulate::Move(grid, {10, 10});
  EXPECT_EQ(grid.Link(), "RUN://f(1)");
  EXPECT_EQ(grid.Cursor(), crHandPoint);
  grid.SetHeaderString("HREF:[head]H;x");
  simulate::Move(grid, {10, 10});
  EXPECT_EQ(grid.Link(), "head");
}

TEST_F(Grid, PicturesAreAskedOnceAndDrawnCentred) {
  std::vector<std::string> asked;
  grid.OnGetImage = [&](TBitmap& picture, const std::string& name) {
    asked.push_back(name);
    picture.SetSize(10, 10);
    picture.Canvas().Brush() = TBrush{clRed, bsSolid};
    picture.Canvas().FillRect({0, 0, 10, 10});
  };
  grid.SetWidthString("40;40");
  grid.AddData("p=IMG:[p1];q=x IMG:[p1] y;", true);
  Shot();
  auto shot = Shot();
  EXPECT_EQ(asked, std::vector<std::string>{"p1"});
  // (40 - 10) / 2 + 1 = 16 across, (24 - 10) / 2 + 1 = 8 down.
  EXPECT_EQ(shot->Pixel(16, 8), clRed);
  EXPECT_EQ(shot->Pixel(25, 17), clRed);
  EXPECT_NE(shot->Pixel(15, 8), clRed);
  EXPECT_NE(shot->Pixel(26, 18), clRed);
  EXPECT_EQ(shot->Pixel(40 + 16, 8), clRed);
}

TEST_F(Grid, SelectionStaysInViewWhileTheViewScrolls) {
  for (int i = 0; i < 20; ++i) grid.AddData("id=" + std::to_string(i) + ";", false);
  ASSERT_EQ(grid.RowCount(), 21);
  simulate::Click(grid, {10, 2 * 24 + 5});
  EXPECT_EQ(grid.Row(), 2);

  simulate::Key(grid, VK_END);
  EXPECT_EQ(grid.Row(), 20);
  EXPECT_EQ(grid.TopRow(), 17);  // four rows of 24 fit in 100

  // The view scrolled to the top: the selection moves to its last row.
  simulate::Drag(grid, simulate::ScrollThumb(grid, sbVertical), {grid.ClientWidth() + 2, 0});
  EXPECT_EQ(grid.TopRow(), 0);
  EXPECT_EQ(grid.Row(), 3);

  simulate::Wheel(grid, {10, 10}, -120);  // one notch towards the user
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.TopRow(), 1);
  simulate::Key(grid, VK_HOME);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.TopRow(), 0);
}

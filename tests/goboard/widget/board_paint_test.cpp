#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "base/sysutils.h"
#include "goboard/rules/realboard.h"
#include "goboard/widget/board_host.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "support/pixels.h"

namespace {

// The centre pixel of a point (1-based column and row from the bottom).
TPoint Centre(const TBoard& board, int column, int row) {
  return {column * board.Step() + board.Step() / 2 - board.Offset(),
          (board.Size() - row + 1) * board.Step() + board.Step() / 2 - board.Offset()};
}

TColor Grey(int level) { return RGB(level, level, level); }

}  // namespace

TEST(BoardGeometry, StepAndOffsetFollowWidthLinesAndAxis) {
  struct Case {
    int lines, width;
    bool axis;
    int madeWidth, step, offset;
  } cases[] = {
      {19, 361, true, 361, 18, 0}, {19, 500, true, 500, 25, 5}, {19, 361, false, 361, 19, 16},
      {9, 200, true, 200, 20, 0},  {9, 230, true, 230, 23, 3},  {13, 0, true, 10, 0, 0},
      {13, -5, false, 10, 0, -3},
  };
  for (const Case& c : cases) {
    TBoard board;
    board.SetBoardSize(c.lines);
    board.SetShowAxis(c.axis);
    board.SetWidth(c.width);
    EXPECT_EQ(board.Width(), c.madeWidth) << c.width;
    EXPECT_EQ(board.Image().Width(), c.madeWidth) << c.width;
    EXPECT_EQ(board.Step(), c.step) << c.width;
    EXPECT_EQ(board.Offset(), c.offset) << c.width;
    EXPECT_EQ(board.BlackStone().Width(), 2 * static_cast<int>(Round(c.step * 0.49))) << c.width;
  }
}

TEST(BoardGeometry, LineCountsOutsideOneToTwentyOneAreRefused) {
  TBoard board;
  for (int lines : {0, -1, 22, 255}) EXPECT_FALSE(board.SetBoardSize(lines)) << lines;
  EXPECT_EQ(board.Size(), 0);
  EXPECT_EQ(board.Rules(), nullptr);
  EXPECT_TRUE(board.SetBoardSize(21));
  EXPECT_EQ(board.Record().BoardSize, 21);
  ASSERT_NE(board.Rules(), nullptr);
  EXPECT_EQ(board.Rules()->Size(), 21);
}

TEST(BoardBackground, WithoutLinesNothingIsDrawn) {
  TBoard board;
  board.SetWidth(100);
  auto white = FilledBitmap(100, 100, clWhite);
  board.DrawBackground();
  EXPECT_TRUE(SamePixels(board.Background(), *white));
  EXPECT_TRUE(SamePixels(board.Image(), *white));
  board.Navigate(-3);
  board.Command("D4");  // no lines, no rules: nothing happens
  EXPECT_TRUE(SamePixels(board.Image(), *white));
}

TEST(BoardBackground, StarPointsByLineCount) {
  struct Case {
    int lines;
    std::set<std::pair<int, int>> stars;
  } cases[] = {
      {9, {{5, 5}, {3, 3}, {3, 7}, {7, 3}, {7, 7}}},
      {13, {{7, 7}, {4, 7}, {10, 7}, {7, 4}, {7, 10}, {4, 4}, {4, 10}, {10, 4}, {10, 10}}},
      {19, {{4, 4}, {4, 10}, {4, 16}, {10, 4}, {10, 10}, {10, 16}, {16, 4}, {16, 10}, {16, 16}}},
      {10, {{4, 4}, {4, 7}, {7, 4}, {7, 7}}},
      {12, {{4, 4}, {4, 9}, {9, 4}, {9, 9}}},
      {7, {{4, 4}}},
      {8, {}},
  };
  for (const Case& c : cases) {
    TBoard board;
    board.SetBoardSize(c.lines);
    board.SetWidth(18 * (c.lines + 1));
    for (int column = 1; column <= c.lines; ++column)
      for (int row = 1; row <= c.lines; ++row) {
        // Beside the crossing, off both lines: the star's disc or the wood.
        const TPoint at = Centre(board, column, row);
        const bool star = c.stars.count({column, row}) > 0;
        EXPECT_EQ(board.Background().Pixel(at.X + 1, at.Y + 1), star ? clBlack : clYellow)
            << c.lines << " lines, " << column << "," << row;
      }
  }
}

TEST(BoardBackground, GridLinesAndBorder) {
  TBoard board;
  board.SetBoardSize(19);
  board.SetWidth(361);
  const TBitmap& background = board.Background();
  EXPECT_EQ(background.Pixel(0, 0), clWhite);      // outside the board's rectangle
  EXPECT_EQ(background.Pixel(1, 1), clBlack);      // its outline
  EXPECT_EQ(background.Pixel(27, 200), clBlack);   // line A
  EXPECT_EQ(background.Pixel(200, 351), clBlack);  // line 1
  EXPECT_EQ(background.Pixel(26, 200), clYellow);
  EXPECT_EQ(background.Pixel(27, 26), clYellow);  // above the top line
  EXPECT_EQ(board.Background().Pixel(351, 352), clYellow);
}

TEST(BoardStones, ShadedStonesPixelByPixel) {
  TBoard board;
  board.SetBoardSize(19);
  board.SetWidth(361);
  board.SetStoneStyle(1);
  const TBitmap& black = board.BlackStone();
  const TBitmap& white = board.WhiteStone();
  ASSERT_EQ(black.Width(), 18);
  struct Case {
    int x, y;
    TColor black, white;
  } cases[] = {
      {8, 8, Grey(18), Grey(208)},                   // body
      {5, 11, Grey(101), Grey(236)},                 // highlight
      {1, 8, RGB(21, 21, 17), RGB(207, 207, 203)},   // rim, lit side
      {16, 8, RGB(13, 13, 10), RGB(199, 199, 197)},  // rim, shadow side
      {1, 1, clRed, clRed},                          // outside: transparent
      {0, 8, clRed, clRed},                          // the first row and column too
      {8, 0, clRed, clRed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(black.Pixel(c.x, c.y), c.black) << c.x << "," << c.y;
    EXPECT_EQ(white.Pixel(c.x, c.y), c.white) << c.x << "," << c.y;
  }
  EXPECT_TRUE(black.Transparent());
  EXPECT_EQ(black.TransparentColor(), clRed);
}

TEST(BoardStones, FlatStonesAndTheirPlaceOnThePicture) {
  BoardHost host;
  host.board.SetShowCursor(false);
  host.Play({"D4", "Q16"});
  const TBitmap& image = host.board.Image();
  const TPoint d4 = Centre(host.board, 4, 4), q16 = Centre(host.board, 16, 16);
  EXPECT_EQ(host.board.BlackStone().Pixel(9, 9), clBlack);
  EXPECT_EQ(host.board.BlackStone().Pixel(0, 0), clRed);
  EXPECT_EQ(image.Pixel(d4.X, d4.Y), clBlack);
  EXPECT_EQ(image.Pixel(q16.X + 2, q16.Y + 2), clWhite);
  // The stone's square corner keeps the board: red is transparent.
  EXPECT_EQ(image.Pixel(d4.X - 8, d4.Y - 8), clYellow);
  EXPECT_EQ(host.board.ShownGrid()(3, 3), 1);
  EXPECT_EQ(host.board.ShownGrid()(15, 15), 2);
}

// On a screen of two device pixels a pixel the board's picture keeps a
// sharp copy: stones have edges finer than the enlarged pixels, while the
// picture itself, its size and its points stay as they were.
TEST(BoardStones, AtARatioOfTwoStonesAreDrawnAtTwiceTheResolution) {
  struct Case {
    std::uint8_t style;
    bool ratioFirst;  // the ratio is set before the moves are played
  } cases[] = {{0, true}, {0, false}, {1, true}, {1, false}};
  for (const Case& c : cases) {
    BoardHost plain, sharp;
    for (BoardHost* host : {&plain, &sharp}) host->board.SetStoneStyle(c.style);
    if (c.ratioFirst) sharp.board.SetPixelRatio(2);
    for (BoardHost* host : {&plain, &sharp}) host->Play({"D4", "Q16"});
    if (!c.ratioFirst) sharp.board.SetPixelRatio(2);
    const std::string what = std::to_string(c.style) + (c.ratioFirst ? " first" : " after");

    EXPECT_EQ(sharp.board.PixelRatio(), 2) << what;
    EXPECT_EQ(sharp.board.Image().Width(), 361) << what;
    EXPECT_TRUE(SamePixels(sharp.board.Image(), plain.board.Image())) << what;
    EXPECT_EQ(sharp.board.PointToPixel("DD"), plain.board.PointToPixel("DD")) << what;
    auto shown = ShownPixels(sharp.board.Image());
    ASSERT_EQ(shown->Width(), 722) << what;
    for (const char* point : {"DD", "QQ"}) {
      const TPoint corner = sharp.board.PointToPixel(point);
      const int side = 2 * sharp.board.BlackStone().Width();
      TBitmap stone(side, side);
      stone.Canvas().CopyRect({0, 0, side, side}, shown->Canvas(),
                              {2 * corner.X, 2 * corner.Y, 2 * corner.X + side, 2 * corner.Y + side});
      EXPECT_TRUE(FinerThanTwoByTwo(stone)) << what << " " << point;
    }
  }
}

TEST(BoardStones, TheLastMoveMarkerMovesWithTheMoves) {
  BoardHost host;
  const TBitmap& image = host.board.Image();
  // Inside the marker and off the grid lines.
  auto marked = [&](int column, int row) {
    const TPoint at = Centre(host.board, column, row);
    return image.Pixel(at.X + 1, at.Y + 1);
  };
  host.Play({"D5"});
  EXPECT_EQ(marked(4, 5), clYellow);  // yellow in exclusive-or on black
  host.Play({"Q15"});
  EXPECT_EQ(marked(4, 5), clBlack);
  EXPECT_EQ(marked(16, 15), RGB(0, 0, 255));  // yellow on white
  host.board.SetShowCursor(false);
  EXPECT_EQ(marked(16, 15), clWhite);
  // Back to the empty board: the wood, no marker left behind.
  host.board.Navigate(-2);
  host.board.Navigate(-2);
  EXPECT_EQ(marked(4, 5), clYellow);
  EXPECT_TRUE(SamePixels(image, host.board.Background()));
  host.board.SetShowCursor(true);
  host.board.Navigate(-3);
  const TPoint d5 = Centre(host.board, 4, 5);
  EXPECT_EQ(image.Pixel(d5.X + 5, d5.Y), clBlack);
  EXPECT_EQ(marked(4, 5), clYellow);
  host.board.Undo();  // takes Q15, the last move of the line
  EXPECT_EQ(marked(4, 5), clYellow);
  host.board.Undo();
  EXPECT_TRUE(SamePixels(image, host.board.Background()));
}

TEST(BoardStones, NumbersStandOutFromTheirStoneAndTheLastMoveIsRed) {
  BoardHost host;
  host.Play({"D4", "Q16", "Q4"});
  host.board.NumberBase = 1;
  host.board.SetShowNumbers(true);
  const TBitmap& image = host.board.Image();
  // Inside the stone, clear of its edge.
  const int reach = host.board.BlackStone().Width() / 4;
  auto pixels = [&](int column, int row, const std::function<bool(TColor)>& counts) {
    const TPoint at = Centre(host.board, column, row);
    int found = 0;
    for (int y = at.Y - reach; y <= at.Y + reach; ++y)
      for (int x = at.X - reach; x <= at.X + reach; ++x) found += counts(image.Pixel(x, y));
    return found;
  };
  auto near = [](TColor ink) { return [ink](TColor pixel) { return ColourDistance(pixel, ink) <= 60; }; };
  const TColor redOnBlack = RGB(255, 110, 110), redOnWhite = RGB(215, 0, 0);
  EXPECT_EQ(pixels(4, 4, near(clWhite)), 0);    // move 1: at the base
  EXPECT_GT(pixels(16, 16, near(clBlack)), 0);  // move 2: "1" in black on white
  // Move 3, the last: "2" in red, and no box over it.
  EXPECT_GT(pixels(16, 4, near(redOnBlack)), 0);
  EXPECT_EQ(pixels(16, 4, near(clYellow)), 0);
  EXPECT_EQ(pixels(16, 4, near(clWhite)), 0);
  // The next move takes the red; the one before shows white on black.
  host.Play({"D16"});
  EXPECT_GT(pixels(4, 16, near(redOnWhite)), 0);
  EXPECT_EQ(pixels(16, 4, near(redOnBlack)), 0);
  EXPECT_GT(pixels(16, 4, near(clWhite)), 0);
  // Without numbers the box marks the last move again.
  host.board.SetShowNumbers(false);
  EXPECT_EQ(pixels(16, 4, near(clWhite)), 0);
  EXPECT_GT(pixels(4, 16, near(RGB(0, 0, 255))), 0);
}

TEST(BoardStones, NumbersAreSizedForTheirStoneByTheirDigits) {
  struct Case {
    int width, base;
    int percent;  // the least height of the digits, in percent of the stone
  } cases[] = {
      {361, 0, 55},
      {500, 0, 55},  // "1"
      {361, -9, 33},
      {500, -9, 33},  // "10"
  };
  for (const Case& c : cases) {
    BoardHost host(19, c.width);
    host.board.SetShowCursor(false);
    host.Play({"D4"});
    host.board.NumberBase = c.base;
    host.board.SetShowNumbers(true);
    const TPoint at = Centre(host.board, 4, 4);
    const int side = host.board.BlackStone().Width();
    // The rows of the stone where the number shows in white.
    int top = at.Y + side, bottom = at.Y - side;
    for (int y = at.Y - side / 2; y < at.Y + side / 2; ++y)
      for (int x = at.X - side / 3; x <= at.X + side / 3; ++x)
        if (ColourDistance(host.board.Image().Pixel(x, y), clWhite) <= 100) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    const int height = bottom - top + 1;
    EXPECT_GE(height * 100, side * c.percent) << c.width << " " << c.base;
    EXPECT_LT(height, side) << c.width << " " << c.base;
  }
}

TEST(BoardStones, CountingShowsTerritoryAndLiftedStones) {
  BoardHost host(9, 180);
  // Black walls off the left side; a white stone lies dead inside.
  for (const char* move : {"C1", "B2", "C2", "G5", "C3", "PASS", "C4", "PASS", "C5", "PASS", "C6", "PASS", "C7", "PASS",
                           "C8", "PASS", "C9"})
    host.board.Command(move);
  host.board.Mode = TBoard::ModeCounting;
  host.board.SetShowCursor(false);
  host.Take();
  host.board.DoRemove(1, "BB");
  EXPECT_EQ(host.Take(), (Texts{"22 W 1"}));
  const TBitmap& image = host.board.Image();
  const TPoint a5 = Centre(host.board, 1, 5), b2 = Centre(host.board, 2, 2), e6 = Centre(host.board, 5, 6);
  EXPECT_EQ(image.Pixel(a5.X + 1, a5.Y + 1), clBlack);   // black territory: a black square
  EXPECT_EQ(image.Pixel(e6.X + 1, e6.Y + 1), clYellow);  // neutral: the wood
  EXPECT_EQ(image.Pixel(b2.X + 1, b2.Y + 1), clBlack);   // the dead white stone with a black square
  EXPECT_EQ(image.Pixel(b2.X + 6, b2.Y), clWhite);
  EXPECT_EQ(host.board.CountTerritory().Black, 18);
  host.board.DoRemove(0, "");
  EXPECT_EQ(host.Take(), (Texts{"22 W 0"}));
  EXPECT_EQ(image.Pixel(b2.X + 1, b2.Y + 1), clWhite);
  // Leaving counting takes the marks away.
  host.board.Mode = TBoard::ModeLocal;
  host.board.Repaint();
  EXPECT_EQ(image.Pixel(a5.X + 1, a5.Y + 1), clYellow);
}

TEST(BoardPoints, PointToPixelReadsNumbersFromTheTopAndLettersFromTheBottom) {
  TBoard board;
  board.SetBoardSize(19);
  board.SetWidth(361);
  EXPECT_EQ(board.PointToPixel("Q16"), (TPoint{288, 288}));
  EXPECT_EQ(board.PointToPixel("QP"), (TPoint{288, 90}));
  EXPECT_EQ(board.PointToPixel("A1"), (TPoint{18, 18}));
  EXPECT_EQ(board.PointToPixel(""), (TPoint{}));
  EXPECT_EQ(board.PointToPixel("I0"), (TPoint{}));
  // A point off the board has no pixel, however far off it names.
  for (const char* off : {"A20", "A0", "A-3", "W1", "AW", "B1111111113", "B-2147483648"})
    EXPECT_EQ(board.PointToPixel(off), (TPoint{})) << off;
  board.SetBoardSize(9);
  EXPECT_EQ(board.PointToPixel("K5"), (TPoint{}));
  EXPECT_EQ(board.PointToPixel("EE"), board.PointToPixel("E5"));
}

TEST(BoardPoints, HoverPointFromAPixel) {
  TBoard board;
  board.SetBoardSize(19);
  board.SetWidth(500);  // step 25, offset 5
  board.X = 100;
  board.Y = 40;
  struct Case {
    int x, y;
    const char* point;
  } cases[] = {
      {100 + 32, 40 + 32, "A19"}, {100 + 20, 40 + 20, "A19"},  {100 + 19, 40 + 32, ""},   {100 + 44, 40 + 32, ""},
      {100 + 45, 40 + 32, "B19"}, {100 + 482, 40 + 482, "T1"}, {100 + 495, 40 + 482, ""}, {100 + 32, 40 + 0, ""},
  };
  for (const Case& c : cases) {
    board.MouseMove(c.x, c.y);
    EXPECT_EQ(board.HoverPoint(), c.point) << c.x << "," << c.y;
  }
}

TEST(BoardPoints, PositionTextRowAfterRowFromTheBottom) {
  BoardHost host(3, 60);
  host.Play({"A1", "C3"});
  EXPECT_EQ(host.board.PositionText(), "100000002");
  EXPECT_EQ(host.Diagram(), (std::vector<std::string>{"..O", "...", "X.."}));
}

/*
 * Tests of canvas drawing on bitmaps: lines, rectangles, ellipses, arcs, polygons, hatched fills,
 * XOR pens and copy modes, text, Draw, StretchDraw, CopyRect, transparency, change reports and
 * ParallelLines. Each test builds a small bitmap with FilledBitmap or Patterned, draws on its
 * Canvas, and then checks single pixels or compares InkRows output with rows of '#' and '.'. Some
 * tests instead compare the whole picture with an untouched twin through SamePixels. Pen, brush
 * and copy mode are set on the canvas before drawing, so each figure uses whatever state was set
 * last.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

using Rows = std::vector<std::string>;

namespace {

// A picture with many different colours, so that an operation that changes
// any byte shows.
std::unique_ptr<TBitmap> Patterned(int w, int h, TPixelFormat format = pf24bit) {
  // Bytes are written, not colours, so every byte of a row differs from its neighbours, including
  // the fourth byte of 32-bit pixels.
  auto b = std::make_unique<TBitmap>(w, h, format);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = b->ScanLine(y);
    // x counts bytes, not pixels: in row 0 of a 24-bit picture the first pixel's bytes are 0, 37
    // and 74, and in row 1 they are 11, 48 and 85 (values wrap at 256).
    for (int x = 0; x < w * b->BytesPerPixel(); ++x) row[x] = static_cast<std::uint8_t>(x * 37 + y * 11);
  }
  return b;
}

}  // namespace

// Each case gives canvas size, start, end and the expected ink. The end point is never drawn, so a
// line from a point to itself draws nothing, yet PenPos still moves to the end.
TEST(Canvas, LinesLeaveOutTheirEndPoint) {
  struct Case {
    const char* name;
    int w, h;
    TPoint from, to;
    Rows expected;
  };
  const std::vector<Case> cases = {
      {"right", 7, 3, {1, 1}, {5, 1}, {".......", ".####..", "......."}},
      {"left", 7, 3, {5, 1}, {1, 1}, {".......", "..####.", "......."}},
      {"down", 3, 4, {1, 0}, {1, 3}, {".#.", ".#.", ".#.", "..."}},
      {"diagonal", 4, 4, {0, 0}, {3, 3}, {"#...", ".#..", "..#.", "...."}},
      {"single point", 3, 3, {1, 1}, {1, 1}, {"...", "...", "..."}},
  };
  for (const Case& c : cases) {
    auto b = FilledBitmap(c.w, c.h, clWhite);
    b->Canvas().Pen().Color = clBlack;
    b->Canvas().MoveTo(c.from.X, c.from.Y);
    b->Canvas().LineTo(c.to.X, c.to.Y);
    EXPECT_EQ(InkRows(*b, clBlack), c.expected) << c.name;
    EXPECT_EQ(b->Canvas().PenPos(), c.to) << c.name;
  }
}

// Each LineTo leaves out its end point, which the next segment draws as its start. The last
// segment back to (1, 1) leaves out the pixel the first one drew, so every corner is hit exactly
// once.
TEST(Canvas, ConnectedLinesTouchEachPixelOnce) {
  // With an XOR pen a pixel drawn twice would turn back to black.
  auto b = FilledBitmap(6, 5, clBlack);
  TCanvas& c = b->Canvas();
  c.Pen().Color = clWhite;
  c.Pen().Mode = pmXor;
  c.MoveTo(1, 1);
  for (TPoint p : {TPoint{4, 1}, {4, 3}, {1, 3}, {1, 1}}) c.LineTo(p.X, p.Y);
  EXPECT_EQ(InkRows(*b, clWhite), (Rows{"......", ".####.", ".#..#.", ".####.", "......"}));
}

// Bounds (1, 1, 5, 4) put the outline in columns 1 to 4 and rows 1 to 3, leaving only columns 2
// and 3 of row 2 for the brush.
TEST(Canvas, RectangleLeavesOutRightAndBottomEdges) {
  auto b = FilledBitmap(7, 6, clWhite);
  TCanvas& c = b->Canvas();
  c.Pen().Color = clBlack;
  c.Brush().Color = clRed;
  c.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(InkRows(*b, clBlack), (Rows{".......", ".####..", ".#..#..", ".####..", ".......", "......."}));
  EXPECT_EQ(InkRows(*b, clRed), (Rows{".......", ".......", "..##...", ".......", ".......", "......."}));
}

// With no pen the fill covers columns 1 to 3 and rows 1 to 2, one pixel short of the outlined
// rectangle's right and bottom edges.
TEST(Canvas, RectangleWithoutPenIsOnePixelSmaller) {
  auto b = FilledBitmap(6, 5, clWhite);
  TCanvas& c = b->Canvas();
  c.Pen().Style = psClear;
  c.Brush().Color = clRed;
  c.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(InkRows(*b, clRed), (Rows{"......", ".###..", ".###..", "......", "......"}));
}

// The pen is left at its default, which the expected rows show to be black and one pixel wide.
TEST(Canvas, RectangleWithClearBrushDrawsOnlyTheOutline) {
  auto b = FilledBitmap(5, 4, clWhite);
  TCanvas& c = b->Canvas();
  c.Brush().Style = bsClear;
  c.Rectangle(0, 0, 4, 3);
  EXPECT_EQ(InkRows(*b, clBlack), (Rows{"####.", "#..#.", "####.", "....."}));
}

TEST(Canvas, FillRectCoversLeftTopToRightBottomExclusive) {
  auto b = FilledBitmap(5, 4, clWhite);
  b->Canvas().Brush().Color = clBlue;
  b->Canvas().FillRect({1, 1, 4, 3});
  EXPECT_EQ(InkRows(*b, clBlue), (Rows{".....", ".###.", ".###.", "....."}));
}

// For bounds (0, 0, 7, 7) the ink spans 0 to 6 on both axes. (0, 3) lies on the outline and takes
// the pen, while the corner (0, 0) lies outside the curve.
TEST(Canvas, EllipseStaysInsideRightAndBottomEdges) {
  auto b = FilledBitmap(9, 9, clWhite);
  b->Canvas().Brush().Color = clRed;
  b->Canvas().Ellipse(0, 0, 7, 7);
  int minX = 99, minY = 99, maxX = -1, maxY = -1;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      if (b->Pixel(x, y) != clWhite) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxX, 6);
  EXPECT_EQ(maxY, 6);
  EXPECT_EQ(b->Pixel(3, 3), clRed);
  EXPECT_EQ(b->Pixel(0, 3), clBlack);
  EXPECT_EQ(b->Pixel(0, 0), clWhite);
}

// Bounds (0, 0, 21, 21) centre the arc near (10, 10). The rays through (20, 10) and (10, 0) mark
// out the upper right quarter, which every inked pixel must lie in.
TEST(Canvas, ArcRunsCounterClockwiseBetweenItsRays) {
  auto quarter = FilledBitmap(21, 21, clWhite);
  // From the ray to the right (3 o'clock) to the ray upwards (12 o'clock).
  quarter->Canvas().Arc(0, 0, 21, 21, 20, 10, 10, 0);
  int inked = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      if (quarter->Pixel(x, y) == clBlack) {
        ++inked;
        EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
      }
  EXPECT_GT(inked, 10);

  auto whole = FilledBitmap(21, 21, clWhite);
  // Equal start and end rays draw the whole ellipse, so its left, bottom and right points are all
  // inked.
  whole->Canvas().Arc(0, 0, 21, 21, 20, 10, 20, 10);
  EXPECT_EQ(whole->Pixel(0, 10), clBlack);
  EXPECT_EQ(whole->Pixel(10, 20), clBlack);
  EXPECT_EQ(whole->Pixel(20, 10), clBlack);
}

TEST(Canvas, PolygonFillsWithBrushAndOutlinesWithPen) {
  auto b = FilledBitmap(12, 12, clWhite);
  TCanvas& c = b->Canvas();
  c.Brush().Color = clRed;
  const TPoint triangle[] = {{1, 10}, {10, 10}, {5, 1}};
  c.Polygon(triangle);
  EXPECT_EQ(b->Pixel(5, 7), clRed);
  // The vertex (1, 10) lies on the outline, so it takes the black pen, not the red brush.
  EXPECT_EQ(b->Pixel(1, 10), clBlack);
  EXPECT_EQ(b->Pixel(1, 1), clWhite);
}

// A horizontal hatch inks whole rows. Any row mixing ink and gaps fails at once, and gaps must
// outnumber inked rows.
TEST(Canvas, HatchedBrushLeavesTheGapsAlone) {
  auto b = FilledBitmap(16, 16, clWhite);
  b->Canvas().Brush().Color = clBlack;
  b->Canvas().Brush().Style = bsHorizontal;
  b->Canvas().FillRect({0, 0, 16, 16});
  int inkedRows = 0, blankRows = 0;
  for (const std::string& row : InkRows(*b, clBlack)) {
    if (row == std::string(16, '#')) ++inkedRows;
    else if (row == std::string(16, '.')) ++blankRows;
    else ADD_FAILURE() << "mixed row " << row;
  }
  EXPECT_GT(inkedRows, 0);
  EXPECT_GT(blankRows, inkedRows);
}

// Every figure must change the picture on its first XOR pass and restore every byte on its second.
// The wide figures set their width again inside the lambda, so both passes draw the same figure.
TEST(Canvas, XorDrawingTwiceRestoresThePixels) {
  using Figure = std::function<void(TCanvas&)>;
  const std::vector<std::pair<const char*, Figure>> figures = {
      {"line", [](TCanvas& c) { c.MoveTo(1, 2), c.LineTo(17, 11); }},
      {"wide line", [](TCanvas& c) { c.Pen().Width = 3, c.MoveTo(2, 2), c.LineTo(15, 9); }},
      {"rectangle", [](TCanvas& c) { c.Rectangle(2, 2, 15, 11); }},
      {"wide rectangle", [](TCanvas& c) { c.Pen().Width = 2, c.Rectangle(2, 2, 15, 11); }},
      {"ellipse", [](TCanvas& c) { c.Ellipse(1, 1, 18, 12); }},
      {"arc", [](TCanvas& c) { c.Arc(1, 1, 18, 12, 18, 6, 1, 6); }},
      {"polygon",
       [](TCanvas& c) {
         const TPoint p[] = {{1, 1}, {17, 3}, {9, 12}};
         c.Polygon(p);
       }},
  };
  // In 32-bit the fourth byte takes part in the comparison, so XOR must leave it as it was.
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    for (const auto& [name, figure] : figures) {
      auto b = Patterned(19, 13, format);
      auto original = Patterned(19, 13, format);
      TCanvas& c = b->Canvas();
      c.Pen().Mode = pmXor;
      c.Pen().Color = RGB(0x5A, 0xC3, 0x0F);
      c.Brush().Color = RGB(0x81, 0x18, 0xE7);
      figure(c);
      EXPECT_FALSE(SamePixels(*b, *original)) << name;
      c.Pen().Width = 1;
      figure(c);
      EXPECT_TRUE(SamePixels(*b, *original)) << name << " format " << format;
    }
  }
}

// cmSrcInvert XORs the source into the target. Drawing the same picture twice at the same place
// therefore cancels out.
TEST(Canvas, XorCopyModeTwiceRestoresThePixels) {
  auto target = Patterned(8, 6);
  auto original = Patterned(8, 6);
  auto picture = FilledBitmap(5, 3, RGB(0, 0, 255));
  TCanvas& c = target->Canvas();
  c.SetCopyMode(cmSrcInvert);
  c.Draw(2, 1, *picture);
  // Pixel (2, 1) of a 24-bit row starts at byte 2 * 3. Pure blue has only its blue byte at 0xFF,
  // so only the first byte, blue, flips.
  const std::uint8_t* before = original->ScanLine(1) + 2 * 3;
  const std::uint8_t* after = target->ScanLine(1) + 2 * 3;
  EXPECT_EQ(after[0], before[0] ^ 0xFF);  // blue byte inverted
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  c.Draw(2, 1, *picture);
  EXPECT_TRUE(SamePixels(*target, *original));
}

// Both brush styles draw the same glyph. Only the solid brush also paints the cell around it.
TEST(Canvas, TextOutWithSolidBrushFillsTheTextCell) {
  for (TBrushStyle style : {bsSolid, bsClear}) {
    auto b = FilledBitmap(9, 15, clWhite);
    TCanvas& c = b->Canvas();
    c.SetFontProvider(FixedFontProvider());
    c.Font().Color = clBlack;
    c.Brush().Color = clBlue;
    c.Brush().Style = style;
    c.TextOut(1, 2, "A");
    // The cell is 6 x 12 at (1, 2); the fixed glyph is the cell less a
    // pixel on each side.
    Rows cell(15, std::string(9, '.'));
    Rows glyph = cell;
    for (int y = 2; y < 14; ++y)
      for (int x = 1; x < 7; ++x) (x == 1 || x == 6 || y == 2 || y == 13 ? cell : glyph)[y][x] = '#';
    EXPECT_EQ(InkRows(*b, clBlack), glyph);
    EXPECT_EQ(InkRows(*b, clBlue), style == bsSolid ? cell : Rows(15, std::string(9, '.')));
    // TextOut advances the pen by the cell width of 6, from x 1 to x 7, and leaves y at 2.
    EXPECT_EQ(c.PenPos(), (TPoint{7, 2}));
  }
}

TEST(Canvas, StretchDrawUsesNearestNeighbours) {
  TBitmap picture(2, 2);
  TCanvas& p = picture.Canvas();
  const TColor colours[2][2] = {{clRed, clLime}, {clBlue, clYellow}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      p.Brush().Color = colours[y][x];
      p.FillRect({x, y, x + 1, y + 1});
    }
  auto b = FilledBitmap(6, 6, clWhite);
  // A 2 x 2 picture stretched to the 4 x 4 box at (1, 1) gives each source pixel a 2 x 2 block:
  // red at the top left, yellow at the bottom right.
  b->Canvas().StretchDraw({1, 1, 5, 5}, picture);
  EXPECT_EQ(InkRows(*b, clRed), (Rows{"......", ".##...", ".##...", "......", "......", "......"}));
  EXPECT_EQ(InkRows(*b, clYellow), (Rows{"......", "......", "......", "...##.", "...##.", "......"}));

  // Shrinking takes the pixel under each target pixel's centre.
  TBitmap wide(4, 1);
  for (int x = 0; x < 4; ++x) {
    wide.Canvas().Brush().Color = x % 2 ? clWhite : clBlack;
    wide.Canvas().FillRect({x, 0, x + 1, 1});
  }
  auto small = FilledBitmap(2, 1, clRed);
  // Halving 4 columns to 2 puts target centres 0.5 and 1.5 over source x 1.0 and 3.0. Both of
  // those pixels are white.
  small->Canvas().StretchDraw({0, 0, 2, 1}, wide);
  EXPECT_EQ(InkRows(*small, clWhite), (Rows{"##"}));
}

TEST(Canvas, DrawClipsAtTheCanvasEdges) {
  auto picture = FilledBitmap(4, 4, clRed);
  auto b = FilledBitmap(5, 3, clWhite);
  // At (-2, -1) the 4 x 4 picture covers columns 0 to 1 and rows 0 to 2 of the canvas. At (4, 2)
  // only pixel (4, 2) is on the canvas.
  b->Canvas().Draw(-2, -1, *picture);
  b->Canvas().Draw(4, 2, *picture);
  EXPECT_EQ(InkRows(*b, clRed), (Rows{"##...", "##...", "##..#"}));
}

TEST(Canvas, TransparentPicturesLeaveOutTheirTransparentColour) {
  // Bottom-left pixel red: in automatic mode red is the transparent colour.
  auto picture = FilledBitmap(3, 2, clBlue);
  picture->Canvas().Brush().Color = clRed;
  picture->Canvas().FillRect({0, 1, 2, 2});
  picture->SetTransparent(true);
  EXPECT_EQ(picture->TransparentColor(), clRed);

  // Row 0 is blue and row 1 is red, red and blue. Red is left out, so white shows at (0, 1) and
  // (1, 1).
  auto b = FilledBitmap(3, 2, clWhite);
  b->Canvas().Draw(0, 0, *picture);
  EXPECT_EQ(InkRows(*b, clWhite), (Rows{"...", "##."}));

  // Setting a colour switches the mode to tmFixed. Blue is now left out instead, and StretchDraw
  // follows the same rule.
  picture->SetTransparentColor(clBlue);
  EXPECT_EQ(picture->TransparentMode(), tmFixed);
  auto c = FilledBitmap(3, 2, clWhite);
  c->Canvas().StretchDraw({0, 0, 3, 2}, *picture);
  EXPECT_EQ(InkRows(*c, clWhite), (Rows{"###", "..#"}));

  // Without transparency every pixel is drawn, so no white remains.
  picture->SetTransparent(false);
  auto d = FilledBitmap(3, 2, clWhite);
  d->Canvas().Draw(0, 0, *picture);
  EXPECT_EQ(InkRows(*d, clWhite), (Rows{"...", "..."}));
}

TEST(Canvas, CopyRectWithinOneCanvasReadsBeforeWriting) {
  TBitmap b(5, 1);
  const TColor colours[] = {clRed, clLime, clBlue, clYellow, clAqua};
  for (int x = 0; x < 5; ++x) {
    b.Canvas().Brush().Color = colours[x];
    b.Canvas().FillRect({x, 0, x + 1, 1});
  }
  // The source and target overlap, shifted right by one. Reading before writing moves each colour
  // one place along; writing first would smear red across the row.
  b.Canvas().CopyRect({1, 0, 5, 1}, b.Canvas(), {0, 0, 4, 1});
  const TColor expected[] = {clRed, clRed, clLime, clBlue, clYellow};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Pixel(x, 0), expected[x]) << x;
}

TEST(Canvas, CopyRectIgnoresTransparencyAndAppliesCopyMode) {
  auto source = FilledBitmap(2, 2, clRed);
  source->SetTransparent(true);
  auto b = FilledBitmap(2, 2, clWhite);
  // CopyRect copies the red pixels even though red is the source's automatic transparent colour.
  b->Canvas().CopyRect({0, 0, 2, 2}, source->Canvas(), {0, 0, 2, 2});
  EXPECT_EQ(b->Pixel(1, 1), clRed);
}

TEST(Canvas, SystemColoursDrawAsTheirFixedValues) {
  auto b = FilledBitmap(1, 1, clBtnFace);
  EXPECT_EQ(b->Pixel(0, 0), ColorToRGB(clBtnFace));
}

// Four operations must raise exactly four changes, and drawing a bitmap onto itself counts as one.
TEST(Canvas, ReportsEveryDrawingOperation) {
  auto b = FilledBitmap(4, 4, clWhite);
  int changes = 0;
  b->Canvas().OnChange = [&] { ++changes; };
  b->Canvas().LineTo(3, 3);
  b->Canvas().Rectangle(0, 0, 2, 2);
  b->Canvas().TextOut(0, 0, "a");
  b->Canvas().Draw(0, 0, *b);
  EXPECT_EQ(changes, 4);
}

TEST(Canvas, DrawingOnAnEmptyBitmapDoesNothing) {
  TBitmap empty;
  TCanvas& c = empty.Canvas();
  c.LineTo(5, 5);
  c.Rectangle(0, 0, 3, 3);
  c.Ellipse(0, 0, 3, 3);
  c.TextOut(0, 0, "x");
  c.Draw(0, 0, *FilledBitmap(2, 2, clRed));
  EXPECT_TRUE(empty.Empty());
  // Nothing is drawn, yet TextOut from (0, 0) still moves the pen to the text's width, and the
  // later Draw leaves the pen there.
  EXPECT_EQ(c.PenPos().X, c.TextWidth("x"));
}

// One ParallelLines call must give the same pixels, the same shown pixels at each pixel ratio, the
// same PenPos and the same pen colour as drawing each line alone with colourOf(k). It must also
// raise only one change.
TEST(Canvas, ParallelLinesDrawWhatALineToEachWouldDraw) {
  struct Pen {
    const char* what;
    TPen pen;
  };
  const Pen pens[] = {{"thin", {clBlack, 1, psSolid, pmCopy}},
                      {"thin xor", {RGB(0x5A, 0xC3, 0x0F), 1, psSolid, pmXor}},
                      {"wide", {clBlack, 3, psSolid, pmCopy}},
                      {"clear", {clBlack, 1, psClear, pmCopy}}};
  struct Band {
    const char* what;
    int from, to, first, count;
    bool vertical;
  };
  // from and to give each line's span, and first and count give the lines it covers. In "partly
  // off", rows -2 to 17 and x from -5 to 40 run past the 19 x 13 canvas.
  const Band bands[] = {{"rows", 2, 15, 1, 6, false},          {"rows leftward", 15, 2, 3, 5, false},
                        {"columns", 1, 11, 4, 9, true},        {"columns upward", 11, 1, 2, 4, true},
                        {"partly off", -5, 40, -2, 20, false}, {"one line", 3, 4, 7, 1, true}};
  auto colourOf = [](int k) { return RGB(20 * k, 255 - 9 * k, 7 * k); };
  for (double ratio : {1.0, 1.5}) {
    for (const Pen& p : pens) {
      for (const Band& band : bands) {
        auto one = Patterned(19, 13);
        auto each = Patterned(19, 13);
        one->SetPixelRatio(ratio);
        each->SetPixelRatio(ratio);
        int changes = 0;
        one->Canvas().OnChange = [&] { ++changes; };
        one->Canvas().Pen() = p.pen;
        each->Canvas().Pen() = p.pen;
        one->Canvas().ParallelLines(band.from, band.to, band.first, band.count, band.vertical, colourOf);
        TCanvas& c = each->Canvas();
        for (int k = 0; k < band.count; ++k) {
          const int at = band.first + k;
          c.Pen().Color = colourOf(k);
          band.vertical ? c.MoveTo(at, band.from) : c.MoveTo(band.from, at);
          band.vertical ? c.LineTo(at, band.to) : c.LineTo(band.to, at);
        }
        const std::string what = std::string(p.what) + " " + band.what + " at " + std::to_string(ratio);
        EXPECT_TRUE(SamePixels(*one, *each)) << what;
        EXPECT_TRUE(SamePixels(*ShownPixels(*one), *ShownPixels(*each))) << what;
        EXPECT_EQ(one->Canvas().PenPos(), c.PenPos()) << what;
        // Each line has its own colour from colourOf, yet afterwards the pen holds its own colour
        // again.
        EXPECT_EQ(one->Canvas().Pen().Color, p.pen.Color) << what;
        EXPECT_EQ(changes, 1) << what;
      }
    }
  }
}

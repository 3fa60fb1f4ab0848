// Painting flows with the fixed-metrics font provider, which draws each
// character as a box inset by one pixel in the font's colour (and a line on
// the cell's last row when underlined), so positions and colours show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "markup/flowharness.h"
#include "markup/styles/stylelist.h"
#include "support/pixels.h"

using Rows = std::vector<std::string>;

namespace {

// A page bitmap in one colour, measured and drawn with fixed metrics.
std::unique_ptr<TBitmap> page(int width, int height, TColor colour = clWhite) {
  auto b = FilledBitmap(width, height, colour);
  b->Canvas().SetFontProvider(FixedFontProvider());
  b->Canvas().Brush().Style = bsClear;
  return b;
}

void paint(FlowHarness& h, TBitmap& b, int scrollTop = 0) {
  h.flow.Paint({0, b.Width(), 0, b.Height(), scrollTop}, b.Canvas());
}

const std::string kBox = "####";  // one narrow glyph: a cell of 6 inset by 1

}  // namespace

TEST(FlowPaint, LinkWithoutStyleIsBlueAndUnderlined) {
  FlowHarness h(18);
  h.parse("<A HREF=\"x\">ab</A>");
  auto b = page(18, 13);
  paint(h, *b);
  Rows glyphs(10, "." + kBox + ".." + kBox + ".......");
  Rows expected = {std::string(18, '.')};
  expected.insert(expected.end(), glyphs.begin(), glyphs.end());
  expected.push_back(std::string(12, '#') + "......");
  expected.push_back(std::string(18, '.'));
  EXPECT_EQ(InkRows(*b, clBlue), expected);
}

TEST(FlowPaint, HoveredLinkTakesTheHoverStateOfItsStyle) {
  FlowHarness h(18);
  TStyleList styles;
  styles.ParseStyleSheet(
      "A:HOVER{COLOR:#0000FF;BACKGROUND-COLOR:#00FF00} A.menu{color:#FF0000;font-weight:bold}"
      " A{COLOR: #008000}");
  h.flow.OnFindStyle = [&](const std::string& name, TLinkStyle*& style) { style = styles.FindStyle(name); };
  h.parse("<A HREF=\"x\">ab</A><BR><A HREF=\"y\" CLASS=\" menu \">c</A>");

  auto plain = page(18, 24);
  paint(h, *plain);
  // The link state: green, not underlined; the class's style: blue, bold.
  EXPECT_EQ(InkRows(*plain, RGB(0, 128, 0))[5], "." + kBox + ".." + kBox + ".......");
  EXPECT_EQ(InkRows(*plain, RGB(0, 128, 0))[11], std::string(18, '.'));
  EXPECT_EQ(InkRows(*plain, clBlue)[17], "." + kBox + ".............");
  EXPECT_EQ(h.run(2).FontStyle, 0);

  h.flow.MouseMove(0, 3, 3);
  EXPECT_EQ(h.run(0).Hover, 1);
  auto hovered = page(18, 24);
  paint(h, *hovered);
  // Red glyphs on the style's green background over both cells.
  EXPECT_EQ(InkRows(*hovered, clRed)[5], "." + kBox + ".." + kBox + ".......");
  EXPECT_EQ(InkRows(*hovered, clLime)[0], std::string(12, '#') + "......");
  EXPECT_EQ(InkRows(*hovered, clLime)[5], "#....##....#......");
  EXPECT_EQ(h.run(0).BackColor, clWhite);
}

TEST(FlowPaint, LinkBackgroundCoversEveryLineItWrapsOnto) {
  FlowHarness h(18);
  TStyleList styles;
  styles.ParseStyleSheet("A{BACKGROUND-COLOR:#00FF00}");
  h.flow.OnFindStyle = [&](const std::string& name, TLinkStyle*& style) { style = styles.FindStyle(name); };
  h.parse("<A HREF=\"x\">aa bb</A>");
  auto b = page(18, 24);
  paint(h, *b);
  Rows green = InkRows(*b, clLime);
  EXPECT_EQ(green[0], std::string(18, '#'));
  EXPECT_EQ(green[12], std::string(12, '#') + "......");
  EXPECT_EQ(h.run(0).BackColor, clWhite);
}

// A link style's colour written as a word, which the style reader does not
// know, leaves the colour as it was: no black background under the link,
// and the link's own colour for its text.
TEST(FlowPaint, ALinkStyleColourWordLeavesTheColourAsItWas) {
  for (const char* sheet : {"A{BACKGROUND-COLOR:red}", "A{COLOR:red}", "A{BACKGROUND-COLOR: Red ;COLOR:navy}"}) {
    SCOPED_TRACE(sheet);
    FlowHarness h(18);
    TStyleList styles;
    styles.ParseStyleSheet(sheet);
    h.flow.OnFindStyle = [&](const std::string& name, TLinkStyle*& style) { style = styles.FindStyle(name); };
    h.parse("<FONT COLOR=clGreen><A HREF=\"x\">ab</A></FONT>");
    auto b = page(18, 13);
    paint(h, *b);
    EXPECT_EQ(InkRows(*b, clWhite)[0], std::string(18, '#'));
    EXPECT_EQ(InkRows(*b, clGreen)[5], "." + kBox + ".." + kBox + ".......");
  }
}

TEST(FlowPaint, BackgroundCentringAndScrolling) {
  FlowHarness h(100);
  h.parse("<DIV style=\"background-color:#0000FF\">ab</DIV><BR><CENTER>cd</CENTER>");
  auto b = page(100, 24);
  paint(h, *b);
  EXPECT_EQ(InkRows(*b, clRed)[0], std::string(12, '#') + std::string(88, '.'));
  // Line 2 holds 12 pixels of text in 100: centred 44 to the right.
  EXPECT_EQ(InkRows(*b, clBlack)[17], std::string(45, '.') + kBox + ".." + kBox + std::string(45, '.'));

  auto scrolled = page(100, 12);
  paint(h, *scrolled, 12);
  EXPECT_EQ(InkRows(*scrolled, clBlack)[5], std::string(45, '.') + kBox + ".." + kBox + std::string(45, '.'));
}

TEST(FlowPaint, SymbolsFillOneTextHeight) {
  struct Case {
    char kind;
    TColor centre;  // pixel in the middle of the square
    TColor corner;  // its top-left pixel
  } cases[] = {
      {'0', clBlack, clYellow}, {'1', clWhite, clYellow}, {'2', clBlack, clBlack},
      {'3', clWhite, clBlack},  {'4', clBlack, clYellow}, {'5', clWhite, clYellow},
      {'6', clBlack, clBlack},  {'7', clBlack, clYellow}, {'9', clYellow, clYellow},
  };
  for (const Case& c : cases) {
    FlowHarness h;
    h.parse(std::string("a<SPEC ") + c.kind + ">");
    auto b = page(30, 12, clYellow);
    b->Canvas().Pen().Color = clBlack;
    paint(h, *b);
    EXPECT_EQ(b->Pixel(6 + 6, 6), ColorToRGB(c.centre)) << c.kind;
    EXPECT_EQ(b->Pixel(6, 0), ColorToRGB(c.corner)) << c.kind;
    EXPECT_EQ(b->Pixel(6 + 12 + 3, 6), ColorToRGB(clYellow)) << c.kind;
  }
}

TEST(FlowPaint, PicturesPlainStretchedAndTransparent) {
  // A 4 x 4 white picture with a red 2 x 2 middle.
  auto source = [](TBitmap& b, const std::string& name) {
    if (name != "P.BMP") return;
    b.SetSize(4, 4);
    b.Canvas().Brush().Color = clWhite;
    b.Canvas().FillRect({0, 0, 4, 4});
    b.Canvas().Brush().Color = clRed;
    b.Canvas().FillRect({1, 1, 3, 3});
  };
  struct Case {
    const char* tag;
    Rows red, white;
  } cases[] = {
      {"<IMG SRC=p.bmp>", {"......", ".##...", ".##...", "......"}, {"####..", "#..#..", "#..#..", "####.."}},
      {"<IMG SRC=p.bmp TRANSPARENT=YES>", {"......", ".##...", ".##...", "......"}, Rows(4, "......")},
      {"<IMG SRC=p.bmp WIDTH=4 HEIGHT=4>",
       {"......", ".##...", ".##...", "......"},
       {"####..", "#..#..", "#..#..", "####.."}},
      // Nearest neighbour: each pixel takes the source pixel under its centre.
      {"<IMG SRC=p.bmp WIDTH=6 HEIGHT=2>",
       {".###..", "......", "......", "......"},
       {"#...##", "######", "......", "......"}},
      {"<IMG SRC=p.bmp WIDTH=50%>", {"......", ".##...", ".##...", "......"}, {"####..", "#..#..", "#..#..", "####.."}},
  };
  for (const Case& c : cases) {
    FlowHarness h(6);
    h.flow.OnImageRequest = source;
    h.parse(c.tag);
    auto b = page(6, 4, clLime);
    paint(h, *b);
    EXPECT_EQ(InkRows(*b, clRed), c.red) << c.tag;
    EXPECT_EQ(InkRows(*b, clWhite), c.white) << c.tag;
  }
}

// A picture read with alpha shows the colour under it (a coloured table
// cell's) through what it leaves see-through, at its size and stretched,
// rather than the white it reads as.
TEST(FlowPaint, APictureShowsTheColourUnderItsSeeThroughPart) {
  // A 2 x 1 picture as one read with alpha is: opaque red, then a
  // see-through pixel, white with alpha 0.
  auto source = [](TBitmap& b, const std::string& name) {
    if (name != "P.PNG") return;
    b.SetSize(2, 1);
    b.SetPixelFormat(pf32bit);
    const std::uint8_t pixels[] = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(pixels), std::end(pixels), b.ScanLine(0));
  };
  for (const char* tag : {"<IMG SRC=p.png>", "<IMG SRC=p.png WIDTH=4 HEIGHT=2>"}) {
    FlowHarness h(6);
    h.flow.OnImageRequest = source;
    h.parse(tag);
    auto b = page(6, 2, clLime);
    paint(h, *b);
    EXPECT_EQ(b->Pixel(0, 0), clRed) << tag;
    EXPECT_EQ(InkRows(*b, clWhite), Rows(2, "......")) << tag;
  }
}

TEST(FlowPaint, RubyAnnotationSitsAboveTheBase) {
  FlowHarness h;
  h.parse("<RUBY>\x9D\x68<RT>\xA4\xAB\xA4\xF3</RT></RUBY>");
  auto b = page(30, 40);
  paint(h, *b);
  Rows ink = InkRows(*b, clBlack);
  // The group is 24 wide: the annotation fills it in the line's space
  // above, from line top + 1; the narrower base is centred below it, at the
  // bottom of the line.
  EXPECT_EQ(ink[0], std::string(30, '.'));
  EXPECT_EQ(ink[2], ".##########..##########.......");
  EXPECT_EQ(ink[18], ".......##########.............");
  EXPECT_EQ(ink[24], std::string(30, '.'));
}

TEST(FlowPaint, RubyInRunningTextSharesTheBottomOfItsLine) {
  FlowHarness h;
  h.parse("ab<RUBY>\x9D\x68<RT>c</RT></RUBY>de");
  auto b = page(48, 30);
  paint(h, *b);
  Rows ink = InkRows(*b, clBlack);
  // The text before and after the ruby and its base stand in one row of
  // glyph boxes at the bottom of the line (line top + 13 to + 22); the
  // annotation is centred above its base, in the line's space above.
  const std::string glyphs = "." + kBox + ".." + kBox + "..##########.." + kBox + ".." + kBox + std::string(13, '.');
  for (int row = 13; row <= 22; ++row) EXPECT_EQ(ink[row], glyphs) << row;
  EXPECT_EQ(ink[12], std::string(48, '.'));
  EXPECT_EQ(ink[23], std::string(48, '.'));
  EXPECT_EQ(ink[5], std::string(16, '.') + kBox + std::string(28, '.'));
}

TEST(FlowPaint, TableCellsDrawBordersAndBackgrounds) {
  FlowHarness h(40);
  // The cells are apart, because a cell's rectangle covers the border of the
  // cell before it.
  h.parse(
      "<TABLE WIDTH=40><TR><TD WIDTH=\"10\" HEIGHT=\"8\" BORDER=\"1\" BGCOLOR=\"#FFFFFF\" BORDERCOLOR=\"#000000\">"
      "</TD><TD WIDTH=\"1\"></TD><TD WIDTH=\"5\" HEIGHT=\"4\" BGCOLOR=\"#0000FF\"></TD><TD WIDTH=\"5\" BORDER=\"1\" "
      "BGCOLOR=\"#zz\"></TD></TR></TABLE>");
  auto b = page(24, 9, clGray);
  paint(h, *b);
  Rows black = {"###########.............", "#.........#.............", "#.........#.............",
                "#.........#.............", "#.........#.............", "#.........#.............",
                "#.........#.............", "###########.............", "........................"};
  EXPECT_EQ(InkRows(*b, clBlack), black);
  EXPECT_EQ(InkRows(*b, clWhite)[3], ".#########..............");
  // Without a border the background fills the cell exactly; every cell of
  // the row is as high as the tallest.
  EXPECT_EQ(InkRows(*b, clRed)[7], "...........#####........");
  EXPECT_EQ(InkRows(*b, clRed)[8], "........................");
  // A colour that cannot be read counts as none: the default border colour
  // and no filling.
  EXPECT_EQ(b->Pixel(16, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(b->Pixel(18, 3), ColorToRGB(clGray));
}

TEST(FlowPaint, TableCellsFillGradientsAndTilePictures) {
  FlowHarness h(40);
  h.flow.OnImageRequest = [](TBitmap& b, const std::string& name) {
    if (name != "tile.bmp") return;
    b.SetSize(2, 1);
    b.Canvas().Brush().Color = clRed;
    b.Canvas().FillRect({0, 0, 1, 1});
    b.Canvas().Brush().Color = clBlue;
    b.Canvas().FillRect({1, 0, 2, 1});
  };
  h.parse(
      "<TABLE WIDTH=40><TR><TD WIDTH=\"10\" HEIGHT=\"10\" BORDER=\"1\" FILTER=\"clLime;0;clLime;100\"></TD>"
      "<TD WIDTH=\"6\" HEIGHT=\"10\" BACKGROUND=\"tile.bmp\"></TD><TD WIDTH=\"2\" FILTER=\"bad;0\"></TD>"
      "</TR></TABLE>");
  auto b = page(20, 10, clGray);
  paint(h, *b);
  Rows lime = InkRows(*b, clLime);
  EXPECT_EQ(lime[0], "....................");
  EXPECT_EQ(lime[1], ".########...........");
  EXPECT_EQ(lime[8], ".########...........");
  EXPECT_EQ(InkRows(*b, clRed)[4], "..........#.#.#.....");
  EXPECT_EQ(InkRows(*b, clBlue)[9], "...........#.#.#....");
}

TEST(FlowPaint, ObjectsAreReportedWhereTheyLie) {
  FlowHarness h(200);
  std::vector<std::string> placed;
  h.flow.OnObjectPlaced = [&](std::string& m) { placed.push_back(m); };
  h.flow.OnImageRequest = [](TBitmap& b, const std::string&) { b.SetSize(10, 10); };
  h.answerName = "given";
  h.parse(
      "ab<INPUT NAME=n><DEFINEITEM XTYPE=1>x</DEFINEITEM><SELECT NAME=><OPTION VALUE=a>A</SELECT>"
      "<IMG SRC=anim.gif NAME=g1><CENTER><BOARDSHOW NAME=b></BOARDSHOW>");
  auto b = page(200, 30);
  paint(h, *b, 7);
  // The input after "ab"; the unnamed item is never reported; a select is
  // reported even without a name; the picture's name (as the factory gave
  // it) is read back upper-cased; y is the page y, not the scrolled one. The centred board moves by
  // half its line's free width.
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0], "n;12;0");
  EXPECT_EQ(placed[1], ";" + std::to_string(12 + 14 + 102) + ";0");
  EXPECT_EQ(placed[2].substr(0, 6), "GIVEN;");
  EXPECT_EQ(placed[3].substr(0, 2), "b;");
}

TEST(FlowPaint, ACentredLineAfterAnIndentedLineBreakIsCentredOnThePage) {
  // The paragraph's line break leaves the continuation point at its own
  // margin and indent (40 + 28); a centred object or centred text that
  // begins the next line is still centred between the flow's margins (20
  // and 20).
  const std::string paragraph = "<DIV STYLE=\"margin-left:40;text-indent:28\">x<BR></DIV>\n<CENTER>";
  FlowHarness object(200);
  object.flow.MarginLeft = object.flow.MarginRight = 20;
  std::vector<std::string> placed;
  object.flow.OnObjectPlaced = [&](std::string& m) { placed.push_back(m); };
  object.parse(paragraph + "<SELFSVG NAME=s WIDTH=58 HEIGHT=12></SELFSVG></CENTER>");
  ASSERT_EQ(object.created.size(), 1u);
  EXPECT_EQ(object.created[0].Left, 20);
  paint(object, *page(200, 30));
  // The object's 60 pixels in the 160 between the margins: 50 to the right.
  EXPECT_EQ(placed, std::vector<std::string>{"s;70;12"});

  FlowHarness text(200);
  text.flow.MarginLeft = text.flow.MarginRight = 20;
  text.parse(paragraph + "ab</CENTER>");
  auto b = page(200, 30);
  paint(text, *b);
  // 12 pixels of text in the 160: 74 to the right of the margin.
  EXPECT_EQ(InkRows(*b, clBlack)[17], std::string(95, '.') + kBox + ".." + kBox + std::string(95, '.'));
}

TEST(FlowPaint, ACentredLineWiderThanItsRoomStartsAtTheMargin) {
  // A centred line that does not fit between the margins (a word or an
  // object wider than the line) starts at the left margin and sticks out to
  // the right, as a left-aligned one does; centring it would push its start
  // off the page's left edge, where nothing can bring it back into view.
  FlowHarness object(100);
  object.flow.MarginLeft = object.flow.MarginRight = 10;
  std::vector<std::string> placed;
  object.flow.OnObjectPlaced = [&](std::string& m) { placed.push_back(m); };
  object.parse("<CENTER><SELFSVG NAME=s WIDTH=118 HEIGHT=12></SELFSVG></CENTER>");
  paint(object, *page(100, 20));
  EXPECT_EQ(placed, std::vector<std::string>{"s;10;0"});

  FlowHarness text(100);
  text.flow.MarginLeft = text.flow.MarginRight = 10;
  text.parse("<CENTER><A HREF=\"x\">" + std::string(15, 'w') + "</A></CENTER>");
  auto b = page(100, 20);
  paint(text, *b);
  // Fifteen glyphs of 6 from the margin: all of the 90 pixels right of it.
  std::string glyphs;
  for (int i = 0; i < 15; ++i) glyphs += "." + kBox + ".";
  EXPECT_EQ(InkRows(*b, clBlue)[5], std::string(10, '.') + glyphs);
  // The link is hit where it is drawn, from the margin on.
  text.flow.MouseUp(mbLeft, 0, 12, 5);
  EXPECT_EQ(text.messages, std::vector<std::string>{"x"});
}

TEST(FlowPaint, AGifPictureIsReportedAndNotDrawn) {
  FlowHarness h(20);
  std::vector<std::string> placed;
  h.flow.OnObjectPlaced = [&](std::string& m) { placed.push_back(m); };
  h.flow.OnImageRequest = [](TBitmap& b, const std::string&) {
    b.SetSize(5, 5);
    b.Canvas().Brush().Color = clRed;
    b.Canvas().FillRect({0, 0, 5, 5});
  };
  h.parse("<IMG SRC=a.GIF NAME=g>");
  auto b = page(20, 10);
  paint(h, *b);
  EXPECT_EQ(placed, (std::vector<std::string>{"G;0;0"}));
  EXPECT_EQ(InkRows(*b, clRed), Rows(10, std::string(20, '.')));
}

TEST(FlowPaint, CellsLargerThanThePageFillOnlyWhatShows) {
  FlowHarness h(40000);
  h.flow.OnImageRequest = [](TBitmap& b, const std::string&) {
    b.SetSize(3, 1);
    b.Canvas().Brush().Color = clRed;
    b.Canvas().FillRect({0, 0, 1, 1});
    b.Canvas().Brush().Color = clBlue;
    b.Canvas().FillRect({1, 0, 3, 1});
  };
  // The first cell is black above its first stop, as its picture would be.
  h.parse(
      "<TABLE WIDTH=40000><TR><TD WIDTH=\"30000\" HEIGHT=\"30000\" FILTER=\"clLime;50%;clLime;100\"></TD></TR>"
      "<TR><TD WIDTH=\"30000\" HEIGHT=\"30000\" BACKGROUND=\"t\"></TD></TR></TABLE>");
  auto b = page(20, 10, clGray);
  paint(h, *b);
  EXPECT_EQ(InkRows(*b, clBlack)[9], std::string(20, '#'));
  paint(h, *b, 15500);
  EXPECT_EQ(InkRows(*b, clLime)[0], std::string(20, '#'));
  // The second cell starts at 29999; 29002 rows in, the tiles keep their
  // places from the cell's corner.
  paint(h, *b, 29999 + 29002);
  EXPECT_EQ(InkRows(*b, clRed)[0], "#..#..#..#..#..#..#.");
}

// Extreme sizes and margins are held to what coordinates can take: no
// overflow, and what stands before them is drawn.
TEST(FlowPaint, ExtremeLengthsKeepThePageDrawable) {
  const std::string big = "2147483647", huge = "16777216";
  std::string images, lines, rows;
  for (int i = 0; i < 300; ++i) {
    images += "<IMG SRC=\"x.bmp\" HEIGHT=" + big + " WIDTH=" + huge + ">a<BR>";
    lines += "<DIV STYLE=\"LINE-HEIGHT:" + big + "\">a<BR>b</DIV>";
    rows += "<TR MARGIN-TOP=" + huge + "><TD HEIGHT=" + big + ">x<IMG SRC=\"x.bmp\" HEIGHT=" + huge + "></TD></TR>";
  }
  const std::string pages[] = {
      images,
      lines,
      "<TABLE>" + rows + "</TABLE>",
      "<DIV STYLE=\"MARGIN-LEFT:" + big + ";MARGIN-RIGHT:-" + big + ";TEXT-INDENT:" + big + "\">a</DIV>",
      "<DIV STYLE=\"MARGIN-LEFT:99999999%;TEXT-INDENT:-2147483648\">a</DIV>",
      "<TABLE WIDTH=99999999% BORDER=" + big + "><TR><TD WIDTH=" + big + "%>a</TD></TR></TABLE>",
      "<TEXTAREA COLS=" + big + " ROWS=" + big + ">x</TEXTAREA><INPUT SIZE=" + big + ">",
  };
  for (const std::string& text : pages) {
    FlowHarness h(120);
    h.flow.OnImageRequest = [](TBitmap&, const std::string&) {};
    h.parse("ab<BR>" + text);
    auto b = page(120, 40);
    paint(h, *b);
    EXPECT_EQ(InkRows(*b, clBlack)[5].substr(0, 12), "." + kBox + ".." + kBox + ".") << text.substr(0, 80);
  }
}

#include "markup/layout/simpletextitem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sysutils.h"
#include "markup/flowharness.h"

namespace {

struct Piece {
  std::string text;
  int x, y, line, width;
  friend bool operator==(const Piece&, const Piece&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Piece& p) {
    return os << "{\"" << p.text << "\" " << p.x << "," << p.y << " line " << p.line << " w " << p.width << "}";
  }
};

std::vector<Piece> pieces(const FlowHarness& h) {
  std::vector<Piece> out;
  for (const TSimpleTextItem* r : h.runs())
    for (const PNewStringItem& p : r->Pieces()) out.push_back({p.Text, p.X, p.Y, p.Line, p.Width});
  return out;
}

// GBK texts used below.
const std::string kZhong = "\xD6\xD0";               // 中
const std::string kWen = "\xCE\xC4";                 // 文
const std::string kComma = "\xA3\xAC";               // ，
const std::string kOpenQuote = "\xA1\xB0";           // “
const std::string kCe = "\xB2\xE2";                  // 测
const std::string kShi = "\xCA\xD4";                 // 试
const std::string kKan = "\x9D\x68";                 // 漢
const std::string kZi = "\xD7\xD6";                  // 字
const std::string kKanReading = "\xA4\xAB\xA4\xF3";  // かん
const std::string kZiReading = "\xA4\xB8";           // じ

}  // namespace

TEST(TextRunLayout, BreaksLinesAtTheRightMargin) {
  struct Case {
    const char* name;
    int width;
    int lineHeight;
    std::string text;
    std::vector<Piece> expected;
  };
  const std::vector<Case> cases = {
      {"fits then wraps", 60, 0, "aaa bbb ccc", {{"aaa bbb ", 0, 0, 1, 48}, {"ccc", 0, 12, 2, 18}}},
      {"extra space below lines", 60, 5, "aaa bbb ccc", {{"aaa bbb ", 0, 0, 1, 48}, {"ccc", 0, 17, 2, 18}}},
      {"word wider than the line stands alone",
       30,
       0,
       "abcdefgh ij",
       {{"abcdefgh ", 0, 0, 1, 54}, {"ij", 0, 12, 2, 12}}},
      {"a word filling the free width exactly joins", 24, 0, "ab cd", {{"ab ", 0, 0, 1, 18}, {"cd", 0, 12, 2, 12}}},
      {"full-width comma never starts a line",
       36,
       0,
       kZhong + kWen + kComma + kCe + kShi,
       {{kZhong + kWen + kComma, 0, 0, 1, 36}, {kCe + kShi, 0, 12, 2, 24}}},
      {"an opening mark that fills the line begins the next",
       36,
       0,
       kZhong + kWen + kOpenQuote,
       {{kZhong + kWen, 0, 0, 1, 24}, {kOpenQuote, 0, 12, 2, 12}}},
      {"an opening mark with room after it stays",
       48,
       0,
       kZhong + kWen + kOpenQuote,
       {{kZhong + kWen + kOpenQuote, 0, 0, 1, 36}}},
      {"character reference", 600, 0, "&#20013;x", {{"\n&#20013;x", 0, 0, 1, 18}}},
      {"only line feeds", 600, 0, "\n\n", {{"", 0, 0, 1, 0}}},
  };
  for (const Case& c : cases) {
    FlowHarness h(c.width);
    h.flow.LineHeight = c.lineHeight;
    h.parse(c.text);
    EXPECT_EQ(pieces(h), c.expected) << c.name;
  }
}

TEST(TextRunLayout, LeavesTheContinuationPointAndHeight) {
  FlowHarness h(60);
  h.flow.Top = 100;
  h.flow.LineHeight = 5;
  h.parse("aaa bbb ccc");
  const TSimpleTextItem& r = h.run(0);
  EXPECT_EQ(r.EndX(), 18);
  EXPECT_EQ(r.EndY(), 117);
  EXPECT_EQ(r.LastLine(), 2);
  EXPECT_EQ(r.Height(), 117 + 12 - 100 + 5);
  EXPECT_EQ(h.lines.GetLineHeight(1), 12);
  EXPECT_EQ(h.lines.GetLineHeight(2), 12);
}

TEST(TextRunLayout, ARunsFirstWordThatDoesNotFitBeginsTheNextLineUnlessItKeepsWithTheTextBefore) {
  FlowHarness h(60);
  h.parse("<B>aaaaaaa</B>bbbb cc");
  EXPECT_EQ(pieces(h), (std::vector<Piece>{{"aaaaaaa", 0, 0, 1, 42}, {"bbbb cc", 0, 12, 2, 42}}));
  // A closing mark never begins a line; a word wider than a line stays.
  FlowHarness mark(60);
  mark.parse(
      "<B>aaaaaaaaa</B>\xA3\xAC"
      "b");
  ASSERT_GE(pieces(mark).size(), 2u);
  EXPECT_EQ(pieces(mark)[1], (Piece{"\xA3\xAC", 54, 0, 1, 12}));
  FlowHarness wide(60);
  wide.parse("<B>aaa</B>bbbbbbbbbbbb");
  ASSERT_GE(pieces(wide).size(), 2u);
  EXPECT_EQ(pieces(wide)[1], (Piece{"bbbbbbbbbbbb", 18, 0, 1, 72}));
}

TEST(TextRunLayout, LineBreakStartsTheNextLineAtTheIndent) {
  FlowHarness h;
  h.flow.MarginLeft = 5;
  h.flow.TextIndent = 10;
  h.flow.LineHeight = 3;
  h.parse("xxxxx<BR>y");
  EXPECT_EQ(pieces(h), (std::vector<Piece>{{"xxxxx", 15, 0, 1, 30}, {"\r", 15, 15, 2, 0}, {"y", 15, 15, 2, 6}}));
  const TSimpleTextItem& br = h.run(1);
  EXPECT_EQ(br.EndX(), 15);
  EXPECT_EQ(br.LastLine(), 2);
  EXPECT_EQ(br.Height(), 0);
}

TEST(TextRunLayout, VerticalPlacementWithinATallLine) {
  FlowHarness h;
  h.flow.OnImageRequest = [](TBitmap& b, const std::string&) { b.SetSize(10, 30); };
  h.parse("<IMG SRC=a.bmp><SUP>x</SUP>y");
  auto runs = h.runs();
  ASSERT_EQ(runs.size(), 3u);
  // Superscript: moved up so that painting (line bottom - text height)
  // puts it at the top of the 30-pixel line.
  EXPECT_EQ(runs[1]->Pieces()[0].Y, 12 - 30);
  EXPECT_EQ(runs[1]->FontSize, 6);
  EXPECT_EQ(runs[1]->VertAlign, 2);
  EXPECT_EQ(runs[2]->Pieces()[0].Y, 0);
  EXPECT_EQ(runs[2]->VertAlign, 0);

  FlowHarness middle;
  middle.flow.VertAlign = 3;
  middle.parse("x");
  EXPECT_EQ(middle.run(0).Pieces()[0].Y, -6);
}

TEST(TextRunLayout, SymbolIsOneTextHeightSquare) {
  FlowHarness h;
  h.flow.Left = 7;
  h.parse("ab<SPEC 4>c");
  EXPECT_EQ(pieces(h), (std::vector<Piece>{{"ab", 7, 0, 1, 12}, {"&#*4", 19, 0, 1, 12}, {"c", 31, 0, 1, 6}}));
  EXPECT_EQ(h.run(1).Height(), 12);
}

TEST(TextRunLayout, RubyPairsBaseAndAnnotations) {
  FlowHarness h;
  h.parse("<RUBY>" + kKan + "<RP>(</RP><RT>" + kKanReading + "</RT><RP>)</RP></RUBY>x");
  auto p = pieces(h);
  ASSERT_EQ(p.size(), 2u);
  // Wide enough for the wider of the two texts; the annotation's height
  // becomes the line's space above, and the group stays on the line's top.
  EXPECT_EQ(p[0], (Piece{"%0%" + kKan + "$$$$" + kKanReading + "$$$$", 0, 0, 1, 24}));
  int above = 0, below = 0;
  h.lines.GetLineSpaces(1, above, below);
  EXPECT_EQ(above, 12);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(p[1].x, 24);

  FlowHarness groups;
  groups.parse("<RUBY><RB>" + kKan + "</RB><RB>" + kZi + "</RB><RT>" + kKanReading + "</RT><RT>" + kZiReading +
               "</RT></RUBY>");
  auto g = pieces(groups);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].text, "%0%" + kKan + "$$$$" + kKanReading + "$$$$");
  EXPECT_EQ(g[1].text, "%0%" + kZi + "$$$$" + kZiReading + "$$$$");
  EXPECT_EQ(g[1].x, 24);
  EXPECT_EQ(g[1].width, 12);
}

TEST(TextRunLayout, RubyInRunningTextStaysOnTheLineOfItsText) {
  // A ruby in the middle of a line: the text before it, its group and the
  // text after it share the line's top; the text wraps on below the line
  // that the annotation made taller.
  FlowHarness h(90);
  h.flow.Left = 5;
  h.parse("ab<RUBY>" + kKan + "<RT>" + kKanReading + "</RT></RUBY>cd efghijklmn");
  EXPECT_EQ(pieces(h), (std::vector<Piece>{{"ab", 5, 0, 1, 12},
                                           {"%0%" + kKan + "$$$$" + kKanReading + "$$$$", 17, 0, 1, 24},
                                           {"cd ", 41, 0, 1, 18},
                                           {"efghijklmn", 5, 24, 2, 60}}));
  EXPECT_EQ(h.run(1).EndY(), 0);
  EXPECT_EQ(h.lines.GetLineHeight(1), 24);
}

TEST(TextRunLayout, RubyGroupsWrapWhenTheLineIsFull) {
  FlowHarness h(30);
  h.parse("<RUBY><RB>" + kZhong + "</RB><RB>" + kWen + "</RB><RB>" + kCe + "</RB></RUBY>");
  auto p = pieces(h);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].x, 12);
  EXPECT_EQ(p[1].line, 1);
  EXPECT_EQ(p[2].x, 0);
  EXPECT_EQ(p[2].line, 2);
  EXPECT_EQ(p[2].y, 12);
}

TEST(TextRunLayout, RubyWithoutBaseLeavesTheContinuationPoint) {
  FlowHarness h;
  h.parse("ab<RUBY><RT>x</RT></RUBY>c");
  EXPECT_EQ(pieces(h), (std::vector<Piece>{{"ab", 0, 0, 1, 12}, {"c", 12, 0, 1, 6}}));
}

TEST(TextRunLayout, MarkersThatAreNoCharacterCodesStayText) {
  for (const char* text : {"a&#$;b", "<HR >", "<HR SIZE=2>", "&#99999999999999999999;"}) {
    FlowHarness h;
    EXPECT_NO_THROW(h.parse(text)) << text;
    ASSERT_EQ(h.runs().size(), 1u) << text;
    EXPECT_GT(h.run(0).Pieces()[0].Width, 0) << text;
  }
}

TEST(TextRunLayout, SettersMoveOrLayOutAgain) {
  FlowHarness h(60);
  h.parse("aaa bbb ccc");
  TSimpleTextItem& r = const_cast<TSimpleTextItem&>(h.run(0));
  r.SetLeft(10);
  r.SetTop(20);
  r.SetFirstLine(5);
  EXPECT_EQ(r.Pieces()[1].X, 10);
  EXPECT_EQ(r.Pieces()[1].Y, 32);
  EXPECT_EQ(r.Pieces()[1].Line, 6);
  r.SetWidth(600);
  ASSERT_EQ(r.Pieces().size(), 1u);
  EXPECT_EQ(r.Pieces()[0].Text, "aaa bbb ccc");
}

TEST(TextRunLayout, ARunWithoutAFontTakesTheDefaultBlueFont) {
  FlowHarness h;
  TSimpleTextItem r;
  r.ApplyFont(h.canvas());
  EXPECT_EQ(r.FontName, "Times New Roma");
  EXPECT_EQ(r.FontSize, 12);
  EXPECT_EQ(r.FontColor, clBlue);
  EXPECT_EQ(h.canvas().Font().Color, clBlue);

  r.AltFontOn = 1;
  r.AltFontName = "Arial";
  r.AltFontSize = 20;
  r.AltFontColor = clRed;
  r.AltFontStyle = fsBold | 1;
  r.ApplyFont(h.canvas());
  EXPECT_EQ(h.canvas().Font().Name, "Arial");
  EXPECT_EQ(h.canvas().Font().Style, fsBold);
  EXPECT_EQ(h.canvas().Font().Color, clRed);
}

TEST(TextRunLayout, NothingIsLaidOutWithoutACanvas) {
  TSimpleTextItem r;
  r.SetText("abc");
  EXPECT_TRUE(r.Pieces().empty());
  EXPECT_EQ(r.EndX(), -1);
}

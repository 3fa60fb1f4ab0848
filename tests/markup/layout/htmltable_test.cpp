#include "markup/layout/htmltable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/limits/pagelimits.h"
#include "markup/flowharness.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"

namespace {

std::string cell(const std::string& attributes, const std::string& content) {
  return "<TD " + attributes + ">" + content + "</TD>";
}

std::string row(const std::string& cells, const std::string& attributes = "") {
  return "<TR" + (attributes.empty() ? "" : " " + attributes) + ">" + cells + "</TR>";
}

std::string table(const std::string& attributes, const std::string& rows) {
  return "<TABLE " + attributes + ">" + rows + "</TABLE>";
}

const TTableCell& cellAt(const THTMLTable& t, std::size_t r, std::size_t c) { return *t.Rows().at(r)->Cells().at(c); }

}  // namespace

TEST(HtmlTable, CellWidthsFromPercentagesAndPixels) {
  struct Case {
    const char* name;
    std::string cells;
    std::vector<int> lefts, widths;
  };
  const std::vector<Case> cases = {
      {"percent", cell("WIDTH=\"30%\"", "a") + cell("WIDTH=\"70%\"", "b"), {0, 150}, {150, 350}},
      {"cut at the right edge",
       cell("WIDTH=\"400\"", "a") + cell("WIDTH=\"200\"", "b") + cell("WIDTH=\"10\"", "c"),
       {0, 400, 500},
       {400, 100, 0}},
      {"no width", cell("BGCOLOR=\"red\"", "a") + cell("WIDTH=\"20\"", "b"), {0, 0}, {0, 20}},
      {"negative width moves back", cell("WIDTH=\"-20\"", "a") + cell("WIDTH=\"20\"", "b"), {0, -20}, {-20, 20}},
  };
  for (const Case& c : cases) {
    FlowHarness h(500);
    h.parse(table("WIDTH=500", row(c.cells)));
    const THTMLTable& t = h.table(0);
    ASSERT_EQ(t.Rows().size(), 1u) << c.name;
    const auto& cells = t.Rows()[0]->Cells();
    ASSERT_EQ(cells.size(), c.widths.size()) << c.name;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i]->Left(), c.lefts[i]) << c.name << " cell " << i;
      EXPECT_EQ(cells[i]->Width(), c.widths[i]) << c.name << " cell " << i;
      // Cells without width show nothing.
      EXPECT_EQ(cells[i]->Flow().Blocks().empty(), c.widths[i] <= 0) << c.name << " cell " << i;
    }
  }
}

TEST(HtmlTable, RowsShareTheirBorderLine) {
  FlowHarness h;
  h.flow.Top = 10;
  h.parse(
      table("WIDTH=100", row(cell("WIDTH=\"50\" HEIGHT=\"40\"", "a")) + row(cell("WIDTH=\"50\" HEIGHT=\"60\"", "b"))) +
      "after");
  const THTMLTable& t = h.table(0);
  ASSERT_EQ(t.Rows().size(), 2u);
  EXPECT_EQ(t.Rows()[0]->Top, 10);
  EXPECT_EQ(t.Rows()[1]->Top, 49);
  EXPECT_EQ(t.Height, 98);
  // The text after a table starts below it at the flow's left edge.
  EXPECT_EQ(h.run(0).Pieces()[0].Y, 108);
  EXPECT_EQ(h.run(0).Pieces()[0].X, 0);
}

// After a table the flow goes on at its left edge, not at the margin the
// table keeps: stored pages are laid out so. The first block after it (here
// an object) starts there; the lines after that one start at the margin.
TEST(HtmlTable, TheFlowGoesOnAtItsLeftEdgeAfterATable) {
  FlowHarness h(120);
  h.flow.Left = 7;
  h.flow.MarginLeft = 20;
  h.parse(table("WIDTH=50", row(cell("WIDTH=\"50\" HEIGHT=\"30\"", "a"))) +
          "<DEFINEITEM X=1>i</DEFINEITEM>words that wrap onto the next line");
  EXPECT_EQ(h.table(0).Left, 7 + 20);
  ASSERT_EQ(h.created.size(), 1u);
  EXPECT_EQ(h.created[0].Left, 7);
  EXPECT_EQ(h.created[0].Top, 29);  // a table ends one pixel above its last row's bottom
  const std::vector<PNewStringItem>& pieces = h.runs().back()->Pieces();
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].X, 7 + 20);
}

TEST(HtmlTable, TheTallestCellSetsTheRowHeight) {
  FlowHarness h;
  h.parse(table("WIDTH=300", row(cell("WIDTH=\"100\"", "a") + cell("WIDTH=\"100\" HEIGHT=\"100\"", "b") +
                                 cell("WIDTH=\"100\"", "c<BR>d<BR>e"))));
  const TTableRow& r = *h.table(0).Rows()[0];
  EXPECT_EQ(r.Height, 100);
  for (const auto& c : r.Cells()) EXPECT_EQ(c->Height, 100);

  FlowHarness text;
  text.flow.LineHeight = 5;
  text.parse(table("WIDTH=300", row(cell("WIDTH=\"100\"", "c<BR>d<BR>e"), "MARGIN-TOP=3 MARGIN-BOTTOM=4")));
  const TTableCell& c = cellAt(text.table(0), 0, 0);
  // Three lines of 12 with 5 below each; the flow's height adds its last
  // line and 1, the cell both margins.
  EXPECT_EQ(c.Flow().Top, 3);
  EXPECT_EQ(c.Flow().Height, 12 + (3 + 34) + 5 - 3 + 1);
  EXPECT_EQ(c.Height, c.Flow().Height + 7);
}

TEST(HtmlTable, PlacementAndAlignment) {
  struct Case {
    const char* attributes;
    int left, width;
  };
  const Case cases[] = {
      {"WIDTH=50% ALIGN=CENTER", 7 + 20 + 140, 280},
      {"WIDTH=50% ALIGN=right", 7 + 20 + 600 - 280, 280},
      {"WIDTH=50% ALIGN=LEFT", 7 + 20, 280},
      {"WIDTH=50% ALIGN=middle", 7 + 20, 280},  // any other value counts as LEFT
      {"WIDTH=200 BORDER=1", 7 + 20, 200},
      {"ALIGN=CENTER", 7 + 20, 560},
      // Wider than the room between the margins: at the left margin, not
      // pushed off the page's left edge.
      {"WIDTH=700 ALIGN=CENTER", 7 + 20, 700},
      {"WIDTH=700 ALIGN=RIGHT", 7 + 20, 700},
  };
  for (const Case& c : cases) {
    FlowHarness h(600);
    h.flow.Left = 7;
    h.flow.MarginLeft = 20;
    h.flow.MarginRight = 20;
    h.parse(table(c.attributes, row(cell("WIDTH=\"10\"", "x"))));
    const THTMLTable& t = h.table(0);
    EXPECT_EQ(t.Left, c.left) << c.attributes;
    EXPECT_EQ(t.Width, c.width) << c.attributes;
  }
}

TEST(HtmlTable, WithoutRowsATableHasNoHeight) {
  FlowHarness h;
  h.parse("abc<BR>" + table("WIDTH=100", "just text") + "after" + table("WIDTH=100", "") + "more");
  const THTMLTable& t = h.table(0);
  EXPECT_TRUE(t.Rows().empty());
  EXPECT_EQ(t.Height, 0);
  EXPECT_EQ(t.Top, 12);
  EXPECT_EQ(h.run(2).Pieces()[0].Y, 12);
  EXPECT_EQ(h.run(2).Pieces()[0].X, 0);
  // An empty TABLE element makes no block at all.
  EXPECT_EQ(h.flow.Blocks().size(), 5u);
}

namespace {

// Where everything of a flow lies: each table's top, each piece's text,
// place and line, and the heights of the first lines.
std::vector<std::string> placesOf(const FlowHarness& h) {
  std::vector<std::string> out;
  for (const TSelfObject& b : h.flow.Blocks()) {
    if (b.Table) out.push_back("table at " + std::to_string(b.Table->Top));
    if (b.Run)
      for (const PNewStringItem& p : b.Run->Pieces())
        out.push_back(p.Text + " at " + std::to_string(p.X) + "," + std::to_string(p.Y) + " line " +
                      std::to_string(p.Line));
  }
  for (int line = 1; line <= 4; ++line)
    out.push_back("line " + std::to_string(line) + " " + std::to_string(h.lines.GetLineHeight(line)));
  return out;
}

}  // namespace

// A table is drawn from the top of its line. When that line already shows
// something under the table, the table starts on the next line, laid out as
// if a line break came before it, so the text stays in sight and what
// follows the table (here a tall board) cannot make the text's line taller.
// A table at the start of a line, or beside what its line shows, stays.
TEST(HtmlTable, ATableStartsBelowWhatItsLineWouldHide) {
  const std::string tall = table("WIDTH=50%", row(cell("WIDTH=\"100%\" HEIGHT=\"30\"", "cell")));
  struct Case {
    const char* name;
    std::string before, table;
    bool breaks;
    int top;
  };
  const std::vector<Case> cases = {
      {"text", "Text before", tall, true, 12},
      {"text of a centred line", "<CENTER>Centred text", tall, true, 12},
      {"a symbol", "<SPEC 4>", tall, true, 12},
      {"text after a table", tall + "after", tall, true, 29 + 12},
      {"text beside a right-aligned table", "Caption",
       table("WIDTH=40% ALIGN=RIGHT", row(cell("WIDTH=\"100%\"", "cell"))), false, 0},
      {"the flow's start", "", tall, false, 0},
      {"a line break", "Text<BR>", tall, false, 12},
      {"blanks after a line break", "Text<BR>  ", tall, false, 12},
      {"a wide blank after a line break", "Text<BR>\xA1\xA1", tall, false, 12},
      {"a table", tall, tall, false, 29},
  };
  const std::string after = "<BOARDSHOW WIDTH=100 HEIGHT=200></BOARDSHOW>after";
  for (const Case& c : cases) {
    FlowHarness h;
    h.parse(c.before + c.table + after);
    const THTMLTable* last = nullptr;
    for (const TSelfObject& b : h.flow.Blocks())
      if (b.Table) last = b.Table.get();
    ASSERT_NE(last, nullptr) << c.name;
    EXPECT_EQ(last->Top, c.top) << c.name;
    if (!c.breaks) continue;
    FlowHarness lineBreak;
    lineBreak.parse(c.before + "<BR>" + c.table + after);
    EXPECT_EQ(placesOf(h), placesOf(lineBreak)) << c.name;
    EXPECT_EQ(h.lines.GetLineHeight(1), 12) << c.name;
  }
}

TEST(HtmlTable, CellsEndAtACellWithoutAttributes) {
  FlowHarness h;
  h.parse(table("WIDTH=100",
                row("<TD>x</TD>" + cell("WIDTH=\"10\"", "y")) + row("<TD nowrap>x</TD>" + cell("WIDTH=\"10\"", "z"))));
  const THTMLTable& t = h.table(0);
  ASSERT_EQ(t.Rows().size(), 2u);
  ASSERT_EQ(t.Rows()[0]->Cells().size(), 1u);
  EXPECT_EQ(t.Rows()[0]->Cells()[0]->Width(), 10);
  EXPECT_TRUE(t.Rows()[1]->Cells().empty());
  EXPECT_EQ(t.Rows()[1]->Height, 0);
}

TEST(HtmlTable, CellAndRowAttributes) {
  FlowHarness h;
  h.parse(table("WIDTH=400 BORDER=2",
                row(cell("WIDTH=\"200\" BGCOLOR=\"#00ff00\";BORDERCOLOR=\"#000000\" FILTER=\"clRed;0;clBlue;100\" "
                         "BACKGROUND=\"tile.bmp\" MARGIN-LEFT=\"10%\" BORDER=\"0\"",
                         "x") +
                        cell("WIDTH=\"100\" MARGIN-TOP=\"9\" BGCOLOR=red HEIGHT=\"50\"", "y"),
                    "BGCOLOR=\"#ff0000\" MARGIN-TOP=3 MARGIN-BOTTOM=4 MARGIN-LEFT=5%")));
  const TTableCell& a = cellAt(h.table(0), 0, 0);
  EXPECT_EQ(a.BgColor, "$00ff00");
  EXPECT_EQ(a.BorderColor, "$000000");
  EXPECT_EQ(a.Filter, "clRed;0;clBlue;100");
  EXPECT_EQ(a.Background, "tile.bmp");
  EXPECT_EQ(a.Border, 0);
  EXPECT_EQ(a.MarginLeft(), 20);
  EXPECT_EQ(a.MarginTop, 3);
  EXPECT_EQ(a.MarginBottom, 4);
  EXPECT_EQ(a.Flow().Blocks()[0].Run->Pieces()[0].X, 20);
  const TTableCell& b = cellAt(h.table(0), 0, 1);
  EXPECT_EQ(b.BgColor, "$FF0000");  // the row's colour, read upper-cased
  EXPECT_EQ(b.Border, 2);
  EXPECT_EQ(b.MarginTop, 9);
  EXPECT_EQ(b.MarginLeft(), 0);  // the row's percentage counts as 0
  // An unquoted value is passed over; HEIGHT after it still counts.
  EXPECT_EQ(b.Height, 50);
}

// A cell attribute written without quotation marks is passed over (no
// colour), and the attributes after it still count: the cell keeps its
// width and shows its text instead of vanishing from the page.
TEST(HtmlTable, AnUnquotedCellAttributeIsPassedOver) {
  struct Case {
    const char* attributes;
    int width;
    std::string bgColor;
    int border;
    int problems;
  };
  const Case cases[] = {
      {"BGCOLOR=#80C0FF WIDTH=\"200\"", 200, "", 0, 1},
      {"WIDTH=\"200\" BGCOLOR=#80C0FF BORDER=\"1\"", 200, "", 1, 1},
      {"STYLE=a=b;c BGCOLOR=\"#80C0FF\";WIDTH=\"200\"", 200, "$80C0FF", 0, 1},
      {"WIDTH=\"200\" BGCOLOR=\"#80C0FF\";BORDER=\"1\"", 200, "$80C0FF", 1, 0},
      // An unquoted WIDTH is not read: a cell without a width stays empty,
      // which is told as well.
      {"BGCOLOR=\"#80C0FF\" WIDTH=200", 0, "$80C0FF", 0, 2},
  };
  for (const Case& c : cases) {
    FlowHarness h(500);
    h.parse("before" + table("WIDTH=500", row(cell(c.attributes, "kept") + cell("WIDTH=\"100\"", "next"))) + "after");
    const THTMLTable& t = h.table(0);
    const TTableCell& a = cellAt(t, 0, 0);
    EXPECT_EQ(a.Width(), c.width) << c.attributes;
    EXPECT_EQ(a.BgColor, c.bgColor) << c.attributes;
    EXPECT_EQ(a.Border, c.border) << c.attributes;
    EXPECT_EQ(h.problems.size(), static_cast<std::size_t>(c.problems)) << c.attributes;
    if (c.width > 0) {
      ASSERT_EQ(a.Flow().Blocks().size(), 1u) << c.attributes;
      EXPECT_EQ(a.Flow().Blocks()[0].Run->Text(), "kept") << c.attributes;
    }
    EXPECT_EQ(cellAt(t, 0, 1).Left(), c.width) << c.attributes;
    EXPECT_EQ(h.runs().back()->Text(), "after") << c.attributes;
  }
}

// What a row shows nothing of is told: a cell written <TD>, one without
// attributes (which ends the row) and one without room. An empty cell
// loses nothing, and a nested table's cells are told once, by that table.
TEST(HtmlTable, ARowTellsOfEachCellItShowsNothingOf) {
  struct Case {
    std::string cells;
    std::vector<std::string> problems;
  };
  const std::string wide = cell("WIDTH=\"100\"", "b");
  const Case cases[] = {
      {cell("WIDTH=\"100\"", "a") + wide, {}},
      {cell("WIDTH=\"100\"", "") + cell("BGCOLOR=\"#FFFFFF\"", " "), {}},
      {"<TD>a</TD>" + wide, {"a cell written <TD> without attributes is not read"}},
      {wide + "<td>a</td>", {"a cell written <TD> without attributes is not read"}},
      {"<TD >a</TD>" + wide, {"a cell without attributes ends its row: it and the cells after it are not shown"}},
      {cell("BGCOLOR=\"#FFFFFF\"", "a") + wide, {"the cell has no WIDTH, so its content is not shown"}},
      {cell("WIDTH=\"500\"", "a") + wide, {"the cell has no room in its row, so its content is not shown"}},
      {cell("WIDTH=\"200\"", table("WIDTH=\"200\"", row("<TD>x</TD>"))),
       {"a cell written <TD> without attributes is not read"}},
  };
  for (const Case& c : cases) {
    FlowHarness h(500);
    h.parse(table("WIDTH=\"500\"", row(c.cells)));
    std::vector<std::string> expected;
    for (const std::string& p : c.problems) expected.push_back("0: " + p);
    EXPECT_EQ(h.problems, expected) << c.cells;
  }
}

// A narrow cell breaks its text before the right border, keeping as much
// room there as its MARGIN-LEFT keeps at the left: twelve two-byte
// characters of 12 pixels in a cell 100 wide with a margin of 10 make lines
// of six, each ending at 82, not seven ending at 94.
TEST(HtmlTable, CellTextKeepsTheCellsPaddingOnTheRight) {
  FlowHarness h;
  std::string text;
  for (int i = 0; i < 12; ++i) text += "\xB5\xDA";  // 第
  h.parse(table("WIDTH=300", row(cell("WIDTH=\"100\" MARGIN-LEFT=\"10\"", text))));
  const TTableCell& c = cellAt(h.table(0), 0, 0);
  EXPECT_EQ(c.MarginRight(), 10);
  int lines = 0;
  for (const PNewStringItem& piece : c.Flow().Blocks()[0].Run->Pieces()) {
    EXPECT_LE(piece.X + piece.Width, c.Left() + c.Width() - 10) << piece.Text;
    lines = std::max(lines, piece.Line);
  }
  EXPECT_EQ(lines, 2);
}

TEST(HtmlTable, CellsAreFlowsOfTheirOwn) {
  FlowHarness h;
  h.answerName = "made";
  h.parse("<B><HINT CONTENT=\"tip\">" +
          table("WIDTH=300", row(cell("WIDTH=\"100\"", "ab cd<HELLO><DEFINEITEM X=1>i</DEFINEITEM>"))));
  const TTableCell& c = cellAt(h.table(0), 0, 0);
  const TSimpleCellItem& f = c.Flow();
  EXPECT_EQ(f.FirstLine, 1);
  EXPECT_EQ(f.Blocks()[0].Run->FontStyle, fsBold);
  EXPECT_EQ(f.Blocks()[0].Run->Hint, "");
  EXPECT_EQ(f.Blocks()[1].Run->Hint, "tip");
  EXPECT_EQ(c.LineList().GetLineWidth(1), 30 + 102);
  EXPECT_EQ(c.LineList().GetLineWidth(2), -1);
  EXPECT_EQ(h.messages, (std::vector<std::string>{"HELLO"}));
  ASSERT_EQ(h.created.size(), 1u);
  EXPECT_EQ(h.created[0].Left, 30);
  EXPECT_FALSE(f.OnObjectPlaced);
  EXPECT_EQ(h.table(0).Hint, "tip");
}

TEST(HtmlTable, NestingIsCapped) {
  std::string page = "x";
  for (int i = 0; i < 70; ++i) page = table("WIDTH=100", row(cell("WIDTH=\"100\"", page)));
  FlowHarness h;
  h.parse(page);
  int depth = 0;
  const TSimpleCellItem* flow = &h.flow;
  while (!flow->Blocks().empty() && flow->Blocks()[0].Table) {
    ++depth;
    flow = &cellAt(*flow->Blocks()[0].Table, 0, 0).Flow();
  }
  EXPECT_EQ(depth, limits::kTableNesting);
}

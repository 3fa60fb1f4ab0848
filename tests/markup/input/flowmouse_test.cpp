// Hover hints, cursors and clicked links of flows, image maps and table
// cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/flowharness.h"
#include "markup/input/imagemaps.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"
#include "platform/fakes/fakecursor.h"

using Strings = std::vector<std::string>;

namespace {

// A flow whose maps live in a map list, as the viewer keeps them, with a
// recording cursor.
class MouseHarness : public FlowHarness {
public:
  explicit MouseHarness(int width = 200) : FlowHarness(width), cursorGuard_(cursor) {
    flow.OnDefineMap = [this](const std::string& name, int command, const std::string& text) {
      maps.DefineMap(name, command, text);
    };
    flow.OnFindMap = [this](const std::string& name, TSingleMap*& map) { map = maps.FindMap(name); };
    flow.OnImageRequest = [](TBitmap& b, const std::string&) { b.SetSize(20, 20); };
  }
  void move(int x, int y) { flow.MouseMove(0, x, y); }
  void click(int x, int y) {
    flow.MouseDown(mbLeft, 0, x, y);
    flow.MouseUp(mbLeft, 0, x, y);
  }

  TMaps maps;
  RecordingCursor cursor;

private:
  ScopedService<CursorService> cursorGuard_;
};

}  // namespace

TEST(FlowMouse, HoverSendsHintsAndSetsTheCursor) {
  MouseHarness h;
  h.parse("plain <HINT CONTENT=\"tip\">hinted</HINT> <A HREF=\"p.htm\">link</A>");
  // Runs: "plain " 0-35, "hinted" 36-71, " " 72-77, "link" 78-101.
  // One hint a move: the runs passed on the way send none, which would
  // take the hint down again.
  h.move(40, 5);
  EXPECT_EQ(h.messages, (Strings{"HINT tip"}));
  EXPECT_EQ(h.cursor.history, (std::vector<int>{crDefault}));
  EXPECT_EQ(h.run(1).Hover, 1);
  EXPECT_EQ(h.flow.HoveredRun(), &h.run(1));

  h.messages.clear();
  h.cursor.history.clear();
  h.move(80, 5);
  EXPECT_EQ(h.messages, (Strings{"HINT "}));
  EXPECT_EQ(h.cursor.history, (std::vector<int>{crDefault, crHandPoint}));
  EXPECT_EQ(h.run(1).Hover, 0);
  EXPECT_EQ(h.run(3).Hover, 1);

  // Back over the hint: the link after it loses its hover look too.
  h.move(40, 5);
  EXPECT_EQ(h.run(1).Hover, 1);
  EXPECT_EQ(h.run(3).Hover, 0);

  // Over the plain text: one empty hint, no hover look.
  h.messages.clear();
  h.move(5, 5);
  EXPECT_EQ(h.messages, (Strings{"HINT "}));
  EXPECT_EQ(h.flow.HoveredRun(), nullptr);

  // Outside the flow no hint is sent, and no run keeps its hover look.
  h.move(80, 5);
  h.messages.clear();
  h.move(80, 500);
  EXPECT_TRUE(h.messages.empty());
  EXPECT_EQ(h.flow.HoveredRun(), nullptr);
}

TEST(FlowMouse, ClickSendsTheLinkWithItsTarget) {
  MouseHarness h;
  h.parse("<A HREF=\"RUN://f()\" TARGET=\"main\">go</A> <A HREF=\"p2.htm\">next</A><BR>second line");
  // "go" 0-11, " " 12-17, "next" 18-41.
  h.click(3, 3);
  h.click(20, 3);
  h.click(60, 3);  // past the end of the last run on the line
  h.click(3, 14);
  EXPECT_EQ(h.messages, (Strings{"____main____RUN://f()", "p2.htm"}));
}

TEST(FlowMouse, ARunCoversItsLinesFromStartToEnd) {
  MouseHarness h(60);
  // "xxxxx" ends at 30; the link runs from 30 on line 1 to 12 on line 2.
  h.parse("xxxxx<A HREF=\"a\">yyyy zz</A>");
  struct Probe {
    int x, y;
    bool hit;
  } probes[] = {{44, 5, true}, {20, 5, false}, {5, 14, true}, {11, 23, true}, {30, 14, false}, {50, 20, false}};
  for (const Probe& p : probes) {
    h.messages.clear();
    h.click(p.x, p.y);
    EXPECT_EQ(h.messages.size(), p.hit ? 1u : 0u) << p.x << "," << p.y;
  }
}

TEST(FlowMouse, ImageMapsTurnPointsIntoLinks) {
  MouseHarness h;
  h.parse(
      "ab<MAP NAME=\"nav\"><AREA SHAPE=\"rect\" COORDS=\"0,0,9,9\" HREF=\"in.htm\"></MAP>"
      "<IMG SRC=pic.bmp USEMAP=\"#nav\">");
  h.click(12 + 5, 5);
  h.click(12 + 15, 15);  // on the picture, outside every area
  EXPECT_EQ(h.messages, (Strings{"in.htm"}));
  // The map's link is not kept as the run's own.
  EXPECT_EQ(h.run(1).Href, "");
  // The layout told the map the size the picture shows at.
  EXPECT_EQ(h.maps.FindMap("NAV")->Width, 20);
  EXPECT_EQ(h.maps.FindMap("NAV")->Height, 20);

  h.messages.clear();
  h.cursor.history.clear();
  h.move(12 + 5, 5);
  EXPECT_EQ(h.messages, (Strings{"HINT "}));
  EXPECT_EQ(h.cursor.history, (std::vector<int>{crDefault, crHandPoint}));
  h.messages.clear();
  h.cursor.history.clear();
  h.move(12 + 15, 15);
  EXPECT_EQ(h.messages, (Strings{"HINT "}));
  EXPECT_EQ(h.cursor.history, (std::vector<int>{crDefault}));
}

TEST(FlowMouse, EventsInTablesGoToTheCellUnderThePoint) {
  MouseHarness h;
  h.parse(
      "<TABLE WIDTH=200><TR><TD WIDTH=\"100\">left</TD><TD WIDTH=\"100\">"
      "<A HREF=\"cell.htm\" TARGET=\"t\">in cell</A></TD></TR></TABLE>after<A HREF=\"out.htm\">out</A>");
  h.click(105, 5);
  h.move(105, 5);
  EXPECT_EQ(h.messages, (Strings{"____t____cell.htm", "HINT "}));
  EXPECT_EQ(h.cursor.history.back(), crHandPoint);

  h.messages.clear();
  h.click(30 + 3, 14);
  EXPECT_EQ(h.messages, (Strings{"out.htm"}));
}

TEST(FlowMouse, ALinkInATableCellLosesItsHoverLookWhenTheMouseLeavesIt) {
  MouseHarness h;
  h.parse(
      "<TABLE WIDTH=200><TR><TD WIDTH=\"100\"><HINT CONTENT=\"first\"><A HREF=\"a.htm\">aaa</A></HINT><BR>two</TD>"
      "<TD WIDTH=\"100\"><A HREF=\"b.htm\">bbb</A></TD></TR></TABLE>after<A HREF=\"out.htm\">out</A>");
  const TSimpleCellItem& left = h.table(0).Rows()[0]->Cells()[0]->Flow();
  const TSimpleCellItem& right = h.table(0).Rows()[0]->Cells()[1]->Flow();
  // The right cell is as tall as the left one, its one line of text not.
  const int below = h.table(0).Height + 2;
  ASSERT_LT(right.Top + right.Height, below - 8);
  struct Step {
    int x, y;
    char hovered;  // the link that shows its hover look: 'a', 'b', 'o' (out) or '-'
    Strings messages;
  } steps[] = {
      {3, 5, 'a', {"HINT first"}}, {103, 5, 'b', {"HINT "}},          // the next cell's link
      {3, 5, 'a', {"HINT first"}}, {80, 5, '-', {"HINT "}},           // the same cell, beside its link
      {3, 5, 'a', {"HINT first"}}, {103, below - 6, '-', {"HINT "}},  // the right cell under its text
      {3, 5, 'a', {"HINT first"}}, {33, below, 'o', {"HINT "}},       // the link below the table
      {3, 5, 'a', {"HINT first"}}, {3, 500, '-', {}},                 // below the flow
  };
  for (const Step& s : steps) {
    h.messages.clear();
    h.move(s.x, s.y);
    EXPECT_EQ(h.messages, s.messages) << s.x << "," << s.y;
    EXPECT_EQ(left.HoveredRun() != nullptr, s.hovered == 'a') << s.x << "," << s.y;
    EXPECT_EQ(right.HoveredRun() != nullptr, s.hovered == 'b') << s.x << "," << s.y;
    EXPECT_EQ(h.flow.HoveredRun() != nullptr, s.hovered != '-') << s.x << "," << s.y;
  }
}

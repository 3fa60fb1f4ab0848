#include "markup/parse/objectplaceholder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sysutils.h"
#include "markup/flowharness.h"

TEST(ObjectPlaceholder, CreationCallsForEachKind) {
  struct Case {
    std::string page;
    int flowWidth;
    int kind;
    std::string p1, name, p3;
    int width, height;
  };
  // Fixed metrics: "H" is 12 high, "W" 6 wide.
  const std::vector<Case> cases = {
      {"<FORM NAME=f><INPUT TYPE=submit VALUE=OK>", 600, 3, "f ", "", "OK", 12, 14},
      {"<INPUT NAME=q>", 600, 1, "", "q", "", 12, 14},
      {"<INPUT TYPE=FILE SIZE=5>", 600, 2, "", "", "", 5 * 6 + 42 + 7, 14},
      {"<INPUT TYPE=radio VALUE=long>", 600, 8, "", "", "long", 6, 14},
      {"<INPUT TYPE=Password>", 600, 9, "", "", "", 12, 14},
      // A hidden field shows nothing and takes no room on its line.
      {"<INPUT TYPE=hidden VALUE=start>", 600, 7, "", "", "start", 0, 0},
      {"<INPUT TYPE=reset>", 600, 4, "", "", "", 12, 14},
      {"<INPUT TYPE=checkbox>", 600, 1, "", "", "", 12, 14},
      {"<INPUT VALUE=\"a b\" ONCLICK=go() NAME=n>", 600, 1, "", "n", "a b?ONCLICK?go()", 18, 14},
      {"<INPUT VALUE=two words>", 600, 1, "", "", "two words", 54, 14},
      {"<BOARDSHOW SRC=a.txt START=5 NAME=b1></BOARDSHOW>", 600, 101, ";START;5;", "b1", "000a.txt", 700, 570},
      {"<BOARDSHOW WIDTH=50% HEIGHT=99>record</BOARDSHOW>", 600, 101, "", "", "record", 300, 99},
      {"<FORM NAME=f><BOARDINPUT XDIRECTION=1 YDIRECTION=2 READONLY=YES COLS=4>rec</BOARDINPUT>", 600, 6,
       "f;;XDIR;1;;YDIR;2;;READONLY;YES;", "", "rec", 700, 570},
      {"<SELFSVG WIDTH=50% SRC=s1>x</SELFSVG>", 400, 108, "", "", "000s1;x;", 200, 30},
      {"<SELFSVG LINE-COLOR=&#34red&#34 NAME=v>a<B>b</SELFSVG>", 400, 108, ";LINE-COLOR;red;", "v", "a;b;", 100, 30},
      {"<SELFCONTROL ONCLICK=\"f()\" WIDTH=25%>a</SELFCONTROL>", 600, 103, ";ONCLICK;f();", "", "a;", 150, 30},
      {"<DEFINEITEM NAME=d FONT-SIZE=9 SRC=m.txt>ignored</DEFINEITEM>", 600, 102, ";FONT-SIZE;9;", "d", "000m.txt", 100,
       30},
      {"<GRIDOBJECT MINROWS=3 SRC=x WIDTH=10>body</GRIDOBJECT>", 600, 109, ";MINROWS;3;", "", "body", 10, 30},
      {"<TEXTAREA NAME=t>body</TEXTAREA>", 600, 105, "", "t", "body", 10 * 6 + 12, 12 + 3},
      {"<FORM NAME=f><TEXTAREA COLS=20 ROWS=3>b</textarea>", 600, 5, "f", "", "b", 20 * 6 + 12, 3 * 12 + 3},
      {"<SELECT NAME=s><OPTION VALUE=a>Alpha</OPTION><OPTION VALUE=b>Be</OPTION></SELECT>", 600, 10, "", "s",
       "A;Alpha;B;Be;", 30 + 12 + 8, 14},
      // Percent widths of the free width round half to even: 1% of 250 is
      // 2.5, 3% is 7.5.
      {"<GRIDOBJECT WIDTH=1%></GRIDOBJECT>", 250, 109, "", "", "", 2, 30},
      {"<GRIDOBJECT WIDTH=3%></GRIDOBJECT>", 250, 109, "", "", "", 8, 30},
  };
  for (const Case& c : cases) {
    FlowHarness h(c.flowWidth);
    h.answerMessage = [](std::string& m) {
      if (m.starts_with("FORM ")) m = "f";
    };
    h.parse(c.page);
    ASSERT_EQ(h.created.size(), 1u) << c.page;
    const CreatedObject& o = h.created[0];
    EXPECT_EQ(o.Kind, c.kind) << c.page;
    EXPECT_EQ(o.P1, c.p1) << c.page;
    EXPECT_EQ(o.Name, c.name) << c.page;
    EXPECT_EQ(o.P3, c.p3) << c.page;
    EXPECT_EQ(o.Width, c.width) << c.page;
    EXPECT_EQ(o.Height, c.height) << c.page;
    // One piece reserves the room: the marker and the name as written.
    const auto& pieces = h.runs().back()->Pieces();
    ASSERT_EQ(pieces.size(), 1u) << c.page;
    EXPECT_EQ(pieces[0].Width, c.kind == 7 ? 0 : c.width + 2) << c.page;
    EXPECT_EQ(pieces[0].Text.substr(3), c.name) << c.page;
    EXPECT_GE(h.lines.GetLineHeight(1), c.height) << c.page;
  }
}

TEST(ObjectPlaceholder, ReservesRoomAtTheContinuationPointWithoutWrapping) {
  FlowHarness h(100);
  h.flow.Top = 40;
  h.answerName = "obj10000";
  h.parse("abcdefghij<BOARDSHOW NAME=b></BOARDSHOW>x<DEFINEITEM XTYPE=1>d</DEFINEITEM>");
  ASSERT_EQ(h.created.size(), 2u);
  EXPECT_EQ(h.created[0].Left, 60);
  EXPECT_EQ(h.created[0].Top, 40);
  const TSimpleTextItem& board = h.run(1);
  EXPECT_EQ(board.Pieces()[0].X, 60);
  EXPECT_EQ(board.Pieces()[0].Line, 1);
  EXPECT_EQ(board.EndX(), 60 + 702);
  EXPECT_EQ(board.Height(), 570);
  // The factory's name for an unnamed object stays out of the piece.
  EXPECT_EQ(h.runs().back()->Pieces()[0].Text, "%$%");
  EXPECT_EQ(h.created[1].Name, "obj10000");

  FlowHarness first(100);
  first.parse("<BOARDSHOW NAME=a></BOARDSHOW>x");
  EXPECT_EQ(first.run(1).Pieces()[0].X, 702);
}

// What follows a board that does not open the flow starts below it at the
// flow's left edge, never across the board, which is drawn over the text;
// a line break right after the board adds no empty line.
TEST(ObjectPlaceholder, WhatFollowsABoardStartsBelowIt) {
  const std::string board = "<BOARDSHOW NAME=b WIDTH=300 HEIGHT=200></BOARDSHOW>";
  const std::string pages[] = {
      "t" + board + "x",
      "t" + board + "<BR>x",
      "t<BR><CENTER>" + board + "</CENTER><CENTER>x</CENTER>",
      "t<BR><CENTER>" + board + "</CENTER><A HREF=\"l\">x</A>",
  };
  for (const std::string& page : pages) {
    FlowHarness h(600);
    h.parse(page);
    const TSimpleTextItem* boardRun = nullptr;
    for (const TSimpleTextItem* run : h.runs())
      if (run->Text().starts_with("%~%")) boardRun = run;
    ASSERT_NE(boardRun, nullptr) << page;
    const TSimpleTextItem& x = *h.runs().back();
    ASSERT_EQ(x.Text(), "x") << page;
    const PNewStringItem& piece = x.Pieces()[0];
    EXPECT_EQ(piece.Line, boardRun->LastLine() + 1) << page;
    EXPECT_GE(piece.Y, boardRun->Pieces()[0].Y + 200) << page;
    EXPECT_EQ(piece.X, 0) << page;
  }
}

TEST(ObjectPlaceholder, PicturesTakeTheirSizeFromTheOwner) {
  FlowHarness h;
  std::vector<std::string> requested;
  h.flow.OnImageRequest = [&](TBitmap& b, const std::string& name) {
    requested.push_back(name);
    b.SetSize(20, 10);
  };
  h.parse("a<IMG SRC=\"pic.GIF\" NAME=g1 WIDTH=40 USEMAP=#m>b<IMAGE SRC=x.bmp HEIGHT=5>c<IMG SRC=y.bmp WIDTH=50%>");
  EXPECT_EQ(requested, (std::vector<std::string>{"pic.GIF", "x.bmp", "y.bmp"}));
  ASSERT_EQ(h.created.size(), 1u);
  const CreatedObject& gif = h.created[0];
  EXPECT_EQ(gif.P1, "GIFIMAGE");
  EXPECT_EQ(gif.Name, "g1");
  EXPECT_EQ(gif.Kind, 104);
  EXPECT_EQ(gif.P3, "pic.GIF");
  EXPECT_EQ(gif.Left, 6);
  EXPECT_EQ(gif.Width, 40);
  EXPECT_EQ(gif.Height, 10);
  const TSimpleTextItem& picture = h.run(1);
  EXPECT_EQ(picture.Text(), "%#%SRC=\"pic.GIF\" NAME=g1 WIDTH=40 USEMAP=#m Name = \"g1\"");
  EXPECT_EQ(picture.Pieces()[0].Text, picture.Text());
  EXPECT_EQ(picture.Pieces()[0].Width, 40);
  EXPECT_EQ(picture.UseMap, "#m");
  EXPECT_EQ(picture.EndX(), 46);
  EXPECT_EQ(h.run(3).Pieces()[0].Width, 20);
  EXPECT_EQ(h.run(3).Height(), 5);
  // A percentage of what is left of the line after "a", the picture, "b",
  // the second picture and "c".
  EXPECT_EQ(h.run(5).Pieces()[0].Width, (600 - 78) / 2);
  EXPECT_EQ(h.lines.GetLineHeight(1), 12);
}

TEST(ObjectPlaceholder, APictureWithoutAnOwnerAnswerTakesNoRoom) {
  FlowHarness h;
  h.parse("ab<IMG SRC=a.gif>c<IMG WIDTH=5>d");
  EXPECT_TRUE(h.created.empty());
  EXPECT_TRUE(h.run(1).Pieces().empty());
  EXPECT_EQ(h.run(2).Pieces()[0].X, 12);
  EXPECT_EQ(h.run(4).Pieces()[0].X, 18);

  FlowHarness empty;
  empty.flow.OnImageRequest = [](TBitmap&, const std::string&) {};
  empty.parse("<IMG SRC=missing.bmp>x<IMG SRC=m.bmp WIDTH=8 HEIGHT=9>y");
  EXPECT_EQ(empty.run(0).Pieces()[0].Width, 0);
  EXPECT_EQ(empty.run(2).Pieces()[0].Width, 8);
  EXPECT_EQ(empty.run(2).Height(), 9);
}

TEST(ObjectPlaceholder, ReadingAPlaceholder) {
  TPlaceholder p = ReadPlaceholder("%~%form BOARDSHOW SRC=a START=1%~%body text ");
  EXPECT_EQ(p.Marker, "%~%");
  EXPECT_EQ(p.FormName, "form");
  EXPECT_EQ(p.AttributeText, "SRC=a START=1");
  EXPECT_EQ(p.Body, "body text");
  TPlaceholder input = ReadPlaceholder("%3% INPUT NAME=q");
  EXPECT_EQ(input.FormName, "");
  EXPECT_EQ(input.AttributeText, "NAME=q");
  EXPECT_EQ(input.Body, "");
  EXPECT_TRUE(IsPlaceholderMarker("%#%"));
  EXPECT_FALSE(IsPlaceholderMarker("%0%"));
}

// A size that cannot be read gives the object the size it has when the
// value is read as its leading digits, or when the attribute is left out.
TEST(ObjectPlaceholder, ASizeThatCannotBeReadIsMended) {
  struct Case {
    const char* page;
    const char* sameAs;
  } cases[] = {
      {"<BOARDINPUT WIDTH=50%></BOARDINPUT>", "<BOARDINPUT WIDTH=50></BOARDINPUT>"},
      {"<BOARDSHOW WIDTH=520px HEIGHT=342></BOARDSHOW>", "<BOARDSHOW WIDTH=520 HEIGHT=342></BOARDSHOW>"},
      {"<DEFINEITEM NAME=d HEIGHT=x></DEFINEITEM>", "<DEFINEITEM NAME=d></DEFINEITEM>"},
      {"<TEXTAREA COLS=wide ROWS=3rows></TEXTAREA>", "<TEXTAREA ROWS=3></TEXTAREA>"},
      {"<INPUT NAME=q SIZE=>", "<INPUT NAME=q>"},
      {"<GRIDOBJECT NAME=g WIDTH=a%></GRIDOBJECT>", "<GRIDOBJECT NAME=g></GRIDOBJECT>"},
      {"<SELFSVG WIDTH=12.5% HEIGHT=9></SELFSVG>", "<SELFSVG WIDTH=12% HEIGHT=9></SELFSVG>"},
  };
  for (const Case& c : cases) {
    FlowHarness mended, plain;
    mended.parse(c.page);
    plain.parse(c.sameAs);
    ASSERT_EQ(mended.created.size(), 1u) << c.page;
    ASSERT_EQ(plain.created.size(), 1u) << c.sameAs;
    EXPECT_EQ(mended.created[0].Width, plain.created[0].Width) << c.page;
    EXPECT_EQ(mended.created[0].Height, plain.created[0].Height) << c.page;
    EXPECT_FALSE(mended.problems.empty()) << c.page;
    EXPECT_TRUE(plain.problems.empty()) << c.sameAs;
  }
}

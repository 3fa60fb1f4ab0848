// The verbs of a self-drawn control's scripts, called as its scripts call
// them.
#include "pageobjects/control/selfcontrolverbs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/workcount.h"
#include "controlharness.h"
#include "platform/drawbudget.h"
#include "support/pixels.h"

namespace {

// Passes the verb name and its argument text to the control's CallVerb unchanged and returns the
// text it answers; arguments are written as scripts pass them, each one followed by a comma and
// strings quoted.
std::string Verb(ControlHarness& h, const std::string& name, const std::string& args) {
  return h.control.CallVerb(name, args);
}

}  // namespace

TEST(ControlVerbs, TextOutBreaksAfterBlanksBeforeTheRightEdge) {
  struct Case {
    std::string text;
    std::vector<int> lineLengths;  // in characters of 6 pixels, blanks included
  };
  // The control is 100 pixels wide, so 16 characters of 6 pixels fit on a line. In the first case
  // "aaaa bbbb cccc " is 15 characters, adding "dddd" would make 19, so the break comes after the
  // blank and "dddd" starts line two.
  const Case cases[] = {
      {"aaaa bbbb cccc dddd", {15, 4}},
      {"aaaa bbbb cccc ddd eeee ffff gggg hhhh", {15, 14, 9}},
      {"short", {5}},
      // A word wider than the control stays on the line it began on.
      {"xxxxxxxxxxxxxxxxxxxx yy", {21, 2}},
  };
  for (const Case& c : cases) {
    ControlHarness h(100, 50);
    // The text starts at x 0, y 2, so line n begins at row 2 + 12 * n.
    Verb(h, "TEXTOUT", "0,2,\"" + c.text + "\",");
    const std::vector<std::string> rows = InkRows(h.control.Bitmap(), clBlack);
    for (std::size_t line = 0; line < 4; ++line) {
      // Row 5 of each 12-pixel line crosses the middle of the character boxes; the last '#' marks
      // where the line's ink ends.
      const std::size_t lastInk = rows[2 + 12 * line + 5].find_last_of('#');
      // Lines past the expected count must be empty; this catches a text that wraps onto one line
      // too many.
      if (line >= c.lineLengths.size()) {
        EXPECT_EQ(lastInk, std::string::npos) << c.text << " line " << line;
        continue;
      }
      // Each character is a box one pixel inside its cell; the picture
      // ends at 99.
      EXPECT_EQ(lastInk, static_cast<std::size_t>(std::min(c.lineLengths[line] * 6 - 2, 99)))
          << c.text << " line " << line;
    }
  }
}

// Each figure counts the part of the picture it covers against the paint;
// past the budget a script's figures are drawn empty.
TEST(ControlVerbs, FiguresDrawWithinThePaintsBudget) {
  ControlHarness h(100, 10);
  h.control.DrawingCanvas()->Pen().Color = clBlack;
  // 500 pixels for the whole paint; the service is installed only for this test's scope.
  DrawBudget budget(500);
  ScopedService<DrawBudget> installed(budget);
  // Clears this thread's work counters so PixelsDrawn counts only the figures below.
  ThreadWorkCount() = {};
  {
    // The figures are charged against the budget only inside this Paint's scope.
    DrawBudget::Paint paint;
    // Boxes of 10 x 9 pixels with the pen (9 x 9 for the first, at the
    // edge): five fit.
    for (int x = 0; x < 100; x += 10) Verb(h, "RECTANGLE", std::to_string(x) + ",0," + std::to_string(x + 8) + ",8");
  }
  const std::string top = InkRows(h.control.Bitmap(), clBlack)[0];
  EXPECT_EQ(top.find('#'), 0u);
  // The fifth box starts at 40 and its ink ends at 47; boxes from x 50 on are drawn empty and
  // leave no ink on row 0.
  EXPECT_EQ(top.find_last_of('#'), 47u);
  // 81 + 4 * 90 = 441 pixels fit within 500; a sixth box would bring the total to 531.
  EXPECT_EQ(ThreadWorkCount().PixelsDrawn, 81u + 4 * 90);
}

TEST(ControlVerbs, CenteredTextKeepsItsCommas) {
  ControlHarness h(100, 40);
  // The quoted "a,b" stays one argument of three characters; the comma does not split it.
  Verb(h, "CENTERALIGNTEXTOUT", "\"a,b\",");
  const std::vector<std::string> rows = InkRows(h.control.Bitmap(), clBlack);
  // Three characters, 18 pixels wide, 12 high: at ((100 - 18) / 2, (40 - 12) / 2).
  const std::string& row = rows[14 + 6];
  // The cell starts at 41 and its box one pixel inside, so the first ink is at 42.
  EXPECT_EQ(row.find('#'), 42u);
  EXPECT_EQ(row.find_last_of('#'), 41u + 18 - 2);
  // Row 13 lies just above the text's cell, which starts at row 14, so it has no ink.
  EXPECT_EQ(rows[13].find('#'), std::string::npos);
}

TEST(ControlVerbs, NamesWithAPointAndUnknownNames) {
  ControlHarness h;
  // The first text declares the control's variables and the second its routines, which names
  // without a point reach.
  h.Load("log : string;", "function twice(n : integer) : integer; begin result := n * 2; end;");
  // A name with a point and an unknown name both answer an empty text.
  EXPECT_EQ(Verb(h, "BOX.DRAW", "\"a\",1,2,"), "");
  EXPECT_EQ(Verb(h, "nothing", ""), "");
  EXPECT_EQ(Verb(h, "twice", "21,"), "42") << "other names call the control's routines";
}

TEST(ControlVerbs, StringLists) {
  ControlHarness h;
  // Before any CREATESLIST there is no registry, so queries answer an empty text rather than the
  // -1 that an unknown list gets later.
  EXPECT_EQ(Verb(h, "GETLISTCOUNT", "\"l\","), "") << "no registry yet";
  EXPECT_EQ(Verb(h, "GETLISTSTRING", "\"l\",0,"), "");
  Verb(h, "CREATESLIST", "\"List\",");
  // Names compare ignoring case, so this second create makes no new list.
  Verb(h, "CREATESLIST", "\"LIST\",");
  EXPECT_EQ(h.control.StringLists->Count(), 1);
  Verb(h, "ADDLISTSTRING", "\"list\",\"one, two\",");
  Verb(h, "ADDLISTSTRING", "\"list\",\"three\",");
  Verb(h, "SETLISTSTRING", "\"list\",1,\"3, \"\"quoted\"\"\",");
  // Index 2 is past the two strings, so nothing is added and the count stays 2.
  Verb(h, "SETLISTSTRING", "\"list\",2,\"out\",");
  struct Case {
    std::string verb, args, result;
  };
  // An index out of range or an unknown list answers a quoted empty string; GETLISTCOUNT of an
  // unknown list answers -1.
  const Case cases[] = {
      {"GETLISTCOUNT", "\"LIST\",", "2"},
      {"GETLISTCOUNT", "\"other\",", "-1"},
      {"GETLISTSTRING", "\"list\",0,", "\"one, two\""},
      {"GETLISTSTRING", "\"list\",1,", "\"3, quoted\""},
      {"GETLISTSTRING", "\"list\",-1,", "\"\""},
      {"GETLISTSTRING", "\"list\",2,", "\"\""},
      {"GETLISTSTRING", "\"other\",0,", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Verb(h, c.verb, c.args), c.result) << c.verb << " " << c.args;
  // Clearing empties the list but keeps it, so its count is 0 and not -1.
  Verb(h, "CLEARLIST", "\"list\",");
  EXPECT_EQ(Verb(h, "GETLISTCOUNT", "\"list\","), "0");
}

TEST(ControlVerbs, ListsLoadBookMembersThroughTheHost) {
  ControlHarness h;
  std::vector<std::string> asked;
  // The host is asked for the file by name and fills the stream; its lines, split on CRLF, become
  // the list's strings.
  h.control.OnLoadScriptStream = [&](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
    asked.push_back(name);
    stream->WriteString("first\r\nsecond\r\n");
  };
  Verb(h, "LISTLOADFROMFILE", "\"words\",\"words.txt\",");
  EXPECT_EQ(asked, std::vector<std::string>{"words.txt"});
  EXPECT_EQ(Verb(h, "GETLISTSTRING", "\"WORDS\",1,"), "\"second\"");
}

// A list without a name is not loaded, so that the first named list that
// follows is still made.
TEST(ControlVerbs, AListWithoutANameIsNotLoaded) {
  ControlHarness h;
  std::vector<std::string> asked;
  h.control.OnLoadScriptStream = [&](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
    asked.push_back(name);
    stream->WriteString("first\r\nsecond\r\n");
  };
  // With an empty list name the host is never asked for the file.
  Verb(h, "LISTLOADFROMFILE", "\"\",\"words.txt\",");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Verb(h, "GETLISTCOUNT", "\"\","), "-1");
  Verb(h, "LISTLOADFROMFILE", "\"words\",\"words.txt\",");
  EXPECT_EQ(Verb(h, "GETLISTCOUNT", "\"words\","), "2");
}

TEST(ControlVerbs, BitmapsByNameInTwoCases) {
  ControlHarness h;
  const std::map<std::string, TColor> pictures{{"red.bmp", clRed}, {"blue.bmp", clBlue}, {"lime.bmp", clLime}};
  // Each request fills a 4 x 4 bitmap with the colour found under the requested name.
  h.control.OnImageRequest = [&](TBitmap& bitmap, const std::string& name) {
    bitmap.SetSize(4, 4);
    bitmap.Canvas().Brush().Color = pictures.at(name);
    bitmap.Canvas().FillRect({0, 0, 4, 4});
  };
  // DRAW of an unknown name makes no registry.
  Verb(h, "DRAW", "\"pic\",0,0,");
  EXPECT_EQ(h.control.Bitmaps, nullptr) << "drawing makes no registry";
  Verb(h, "LOADBMP", "\"Pic\",\"red.bmp\",");
  Verb(h, "LOADBMP", "\"PIC\",\"blue.bmp\",");
  Verb(h, "LOADBMP", "\"Pic\",\"lime.bmp\",");
  EXPECT_EQ(h.control.Bitmaps->Count(), 2);
  // The "pic" look-up finds the red picture of the first load. Drawn at (1,1) it covers 1 to 4, so
  // (2,2) is red.
  Verb(h, "DRAW", "\"pic\",1,1,");
  EXPECT_EQ(h.control.Bitmap().Pixel(2, 2), clRed);
  // Stretched to 8 x 8 at (10,0) it covers x 10 to 17 and y 0 to 7; (17,7) is its last pixel.
  Verb(h, "STRETCHDRAW", "\"PIC\",10,0,8,8,");
  EXPECT_EQ(h.control.Bitmap().Pixel(17, 7), clRed) << "look-ups ignore case";

  // Copies the 2 x 2 square at (2,2) of "pic" into a new bitmap named "corner".
  Verb(h, "COPYRECT", "\"pic\",\"corner\",2,2,2,2,");
  ASSERT_NE(h.control.Bitmaps->FindBitmap("corner"), nullptr);
  EXPECT_EQ(h.control.Bitmaps->FindBitmap("corner")->Bitmap->Width(), 2);
  Verb(h, "MAKESTRETCH", "\"corner\",2,2,");
  EXPECT_EQ(h.control.Bitmaps->FindBitmap("corner")->Bitmap->Width(), 2);
  Verb(h, "MAKESTRETCH", "\"corner\",6,3,");
  EXPECT_EQ(h.control.Bitmaps->FindBitmap("corner")->Bitmap->Width(), 6);
}

TEST(ControlVerbs, NamedBitmapsStayWithinTheirCountAndPixels) {
  ControlHarness h;
  int requests = 0;
  h.control.OnImageRequest = [&](TBitmap& bitmap, const std::string&) {
    ++requests;
    bitmap.SetSize(1, 1);
  };
  // The script that asked for 64 pictures of 8000 x 8000 holds none of
  // them.
  for (int i = 0; i < 64; ++i) {
    const std::string name = "\"big" + std::to_string(i) + "\",";
    Verb(h, "CREATEBMP", name);
    // 8000 x 8000 pixels exceed what a control may hold, so the bitmap keeps width 0 and holds no
    // pixels.
    Verb(h, "MAKESTRETCH", name + "8000,8000,");
    Verb(h, "COPYRECT", name + "\"copy" + std::to_string(i) + "\",0,0,8000,8000,");
  }
  EXPECT_EQ(h.control.Bitmaps->Count(), 64);
  EXPECT_EQ(TBitMapList::HeldPixels(), 0);
  EXPECT_EQ(h.control.Bitmaps->FindBitmap("big0")->Bitmap->Width(), 0);

  // Two halves of the pixels fit; one more pixel does not, and a picture
  // loaded into a bitmap beyond them is dropped.
  Verb(h, "MAKESTRETCH", "\"big0\",4096,4096,");
  Verb(h, "MAKESTRETCH", "\"big1\",4096,4096,");
  EXPECT_EQ(TBitMapList::HeldPixels(), limits::kControlBitmapPixels);
  Verb(h, "MAKESTRETCH", "\"big2\",1,1,");
  // This call and the LOADBMP below both ask the host, which makes the 2 requests counted, yet
  // neither picture is kept.
  Verb(h, "BMPFROMFILE", "\"big3\",\"dot.bmp\",");
  Verb(h, "LOADBMP", "\"dot\",\"dot.bmp\",");
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(h.control.Bitmaps->FindBitmap("big2")->Bitmap->Width(), 0);
  EXPECT_EQ(h.control.Bitmaps->FindBitmap("big3")->Bitmap->Width(), 0);
  EXPECT_EQ(h.control.Bitmaps->FindBitmap("dot"), nullptr);
  EXPECT_EQ(TBitMapList::HeldPixels(), limits::kControlBitmapPixels);
  // Shrinking big0 to 1 x 1 frees 4096 * 4096 - 1 pixels, enough for the 1 x 1 picture loaded
  // next.
  Verb(h, "MAKESTRETCH", "\"big0\",1,1,");
  Verb(h, "BMPFROMFILE", "\"big3\",\"dot.bmp\",");
  EXPECT_EQ(h.control.Bitmaps->FindBitmap("big3")->Bitmap->Width(), 1) << "room again once a bitmap shrank";

  // A control holds a bounded number of names.
  for (int i = 0; i < 2 * limits::kControlBitmaps; ++i) Verb(h, "CREATEBMP", "\"n" + std::to_string(i) + "\",");
  EXPECT_EQ(h.control.Bitmaps->Count(), limits::kControlBitmaps);
  // HeldPixels counts across every registry; freeing this one brings it back to 0.
  h.control.Bitmaps.reset();
  EXPECT_EQ(TBitMapList::HeldPixels(), 0) << "a registry gives its pixels back";
}

TEST(ControlVerbs, TransitionsNeedTwoPicturesAndTakeLowBytes) {
  ControlHarness h;
  // "black" gives a black picture and every other name a white one.
  h.control.OnImageRequest = [](TBitmap& bitmap, const std::string& name) {
    bitmap.SetSize(4, 4);
    bitmap.Canvas().Brush().Color = name == "black" ? clBlack : clWhite;
    bitmap.Canvas().FillRect({0, 0, 4, 4});
  };
  Verb(h, "LOADBMP", "\"a\",\"black\",");
  Verb(h, "BMPTOBMP", "\"a\",\"a\",50,0,0,");
  EXPECT_EQ(h.control.Bitmap().Pixel(1, 1), clWhite) << "one picture: nothing drawn";
  // The amount is taken as a byte, and the red channel above 80 shows the fade went toward white.
  Verb(h, "FADEOUTTOCOLOR", "\"a\",\"#FFFFFF\",356,0,0,");
  EXPECT_GT(GetRValue(h.control.Bitmap().Pixel(1, 1)), 80) << "356 is 100 as a byte: all the way";
  Verb(h, "LOADBMP", "\"b\",\"white\",");
  // At 0 the fade shows only the colour, so (11,1) at x 10 is white.
  Verb(h, "FADEINFROMCOLOR", "\"a\",\"#FFFFFF\",0,10,0,");
  EXPECT_EQ(h.control.Bitmap().Pixel(11, 1), clWhite);
  Verb(h, "BMPTOBMP", "\"a\",\"b\",0,20,0,");
  EXPECT_EQ(h.control.Bitmap().Pixel(21, 1), clBlack);
}

TEST(ControlVerbs, MessagesToTheHostKeepTheirArgumentsQuoted) {
  ControlHarness h;
  // Arguments after the routine name are joined with commas in parentheses; strings keep their
  // quotes, and with none the parentheses stay empty.
  Verb(h, "DOCUMENTRUN", "\"go\",1,\"x\",");
  Verb(h, "DOCUMENTRUN", "\"stop\",");
  EXPECT_EQ(h.sent, (std::vector<std::string>{"RUN://go(1,\"x\")", "RUN://stop()"}));
}

TEST(ControlVerbs, DocumentVerbsNeedTheirList) {
  ControlHarness h;
  Verb(h, "SHOWDOC", "\"d\",");
  // A factory that returns no list leaves CREATEDOC without nested documents.
  h.control.MakeDocuments = [] { return std::unique_ptr<NestedDocuments>(); };
  Verb(h, "CREATEDOC", "\"d\",1,1,1,1,");
  EXPECT_TRUE(h.docLog.empty()) << "without nested documents the verbs do nothing";

  ControlHarness g;
  std::map<std::string, std::string> members{{"doc.txt", "<P>hi</P>"}};
  g.control.OnLoadScriptStream = [&](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
    stream->WriteString(members[name]);
  };
  Verb(g, "CREATEDOC", "\"d\",1,1,1,1,");
  Verb(g, "ADDSTREAMTODOC", "\"d\",\"doc.txt\",");
  // The member map answers an empty text for an unknown name; the log shows no load for that empty
  // stream, nor for the empty string added next.
  Verb(g, "ADDSTREAMTODOC", "\"d\",\"empty.txt\",");
  Verb(g, "ADDSTRINGTODOC", "\"d\",\"\",");
  Verb(g, "DOCRUN", "\"d\",\"go\",");
  Verb(g, "HIDEDOC", "\"d\",");
  Verb(g, "PAINTDOC", "\"d\",");
  Verb(g, "CLEARDOC", "\"d\",");
  EXPECT_EQ(g.docLog, (std::vector<std::string>{"SetPackagePath ", "AddDoc d", "LoadDocStream d <P>hi</P>",
                                                "RunInDoc d go", "HideDoc d", "PaintDoc d", "ClearDoc d"}));
}

TEST(ControlVerbs, MemosPaintOnThePicture) {
  ControlHarness h(100, 40);
  // Adding to a memo before CREATEMEMO makes no registry.
  Verb(h, "ADDSTRINGTOMEMO", "\"m\",\"x\",");
  EXPECT_EQ(h.control.Memos, nullptr);
  Verb(h, "CREATEMEMO", "\"m\",0,0,60,30,");
  // A second create under the same name keeps the count at 1.
  Verb(h, "CREATEMEMO", "\"m\",0,0,60,30,");
  EXPECT_EQ(h.control.Memos->Count(), 1);
  Verb(h, "ADDSTRINGTOMEMO", "\"M\",\"hello\",");
  Verb(h, "PAINTMEMO", "\"m\",");
  // Compared with an all-white 100 x 40 bitmap, the memo's paint left some pixels not white.
  EXPECT_NE(InkRows(h.control.Bitmap(), clWhite), InkRows(*FilledBitmap(100, 40, clWhite), clWhite));
}

TEST(ControlVerbs, DisabledTextIsDrawnTwiceAndLeavesAClearBrush) {
  ControlHarness h(40, 20);
  // The cell starts at (14,4); (15,9) lies inside the first character's box.
  Verb(h, "DRAWDISABLEDTEXT", "\"ab\",\"#FFFFFF\",\"#0000FF\",");
  // Two characters at ((40 - 12) / 2, (20 - 12) / 2): the red copy on top.
  EXPECT_EQ(h.control.Bitmap().Pixel(15, 9), clRed);
  // After the call the brush stays clear and the font keeps the colour drawn last.
  EXPECT_EQ(h.control.DrawingCanvas()->Brush().Style, bsClear);
  EXPECT_EQ(h.control.DrawingCanvas()->Font().Color, clRed);
}

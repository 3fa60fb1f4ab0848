#include "markup/layout/simplecellitem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/sysutils.h"
#include "base/workcount.h"
#include "markup/flowharness.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"

using Strings = std::vector<std::string>;

namespace {

Strings runTexts(const FlowHarness& h) {
  Strings out;
  for (const TSimpleTextItem* r : h.runs()) out.push_back(r->Text());
  return out;
}

// The width of a line counted from the pieces of every run.
int piecesWidth(const FlowHarness& h, int line) {
  int width = 0;
  for (const TSimpleTextItem* r : h.runs())
    for (const PNewStringItem& p : r->Pieces())
      if (p.Line == line) width += p.Width;
  return width;
}

}  // namespace

TEST(MarkupFlow, BoldStackPushesOnlyWhenTheStyleChanges) {
  FlowHarness h;
  h.parse("<B><B>x</B>y</B>z<I>i<U>u<S>s</S></U></I>");
  auto runs = h.runs();
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0]->FontStyle, fsBold);
  EXPECT_EQ(runs[1]->FontStyle, 0);  // the first /B popped the only bold entry
  EXPECT_EQ(runs[2]->FontStyle, 0);  // the last /B popped the base entry
  EXPECT_EQ(runs[3]->FontStyle, fsItalic);
  EXPECT_EQ(runs[4]->FontStyle, fsItalic | fsUnderline);
  EXPECT_EQ(runs[5]->FontStyle, fsItalic | fsUnderline | fsStrikeOut);
}

TEST(MarkupFlow, FontTagsPushAndPop) {
  FlowHarness h;
  h.parse("<FONT COLOR=#0000FF SIZE=20>r<FONT COLOR=clGreen NAME=arial>g</FONT>r2</FONT>b<SUP>s</SUP><SUB>t</SUB>");
  auto runs = h.runs();
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0]->FontColor, clRed);  // "#" reads as "$": red in the lowest byte
  EXPECT_EQ(runs[0]->FontSize, 20);
  EXPECT_EQ(runs[1]->FontColor, clGreen);
  EXPECT_EQ(runs[1]->FontName, "ARIAL");  // FONT reads its values upper-cased
  EXPECT_EQ(runs[1]->FontSize, 20);
  EXPECT_EQ(runs[2]->FontColor, clRed);
  EXPECT_EQ(runs[3]->FontColor, 0);
  EXPECT_EQ(runs[3]->FontSize, 12);
  EXPECT_EQ(runs[4]->FontSize, 6);
  EXPECT_EQ(runs[4]->VertAlign, 2);
  EXPECT_EQ(runs[5]->FontSize, 6);
  EXPECT_EQ(runs[5]->VertAlign, 0);
}

// SIZE is the font's size in points as written, not a step of a 1-to-7
// scale and not relative to the text around it: SIZE=5 is smaller than the
// page's 12, a "+" is a number's sign, and -1 keeps the current size.
TEST(MarkupFlow, FontSizeIsThePointSizeAsWritten) {
  struct Case {
    const char* size;
    int inside;
  } cases[] = {{"5", 5}, {"+1", 1}, {"-1", 12}};
  for (const Case& c : cases) {
    FlowHarness h;
    h.parse(std::string("a<FONT SIZE=") + c.size + ">b</FONT>c");
    ASSERT_EQ(h.runs().size(), 3u) << c.size;
    EXPECT_EQ(h.run(0).FontSize, 12) << c.size;
    EXPECT_EQ(h.run(1).FontSize, c.inside) << c.size;
    EXPECT_EQ(h.run(2).FontSize, 12) << c.size;
  }
}

TEST(MarkupFlow, FontAfterEverythingWasPoppedKeepsTheCurrentFont) {
  FlowHarness h;
  h.parse("</FONT></FONT><FONT COLOR=clRed>x");
  EXPECT_EQ(h.run(0).FontSize, 12);
  EXPECT_EQ(h.run(0).FontName, "Times New Roma");
  EXPECT_EQ(h.run(0).FontColor, clRed);
}

TEST(MarkupFlow, MessagesToTheOwner) {
  struct Case {
    const char* page;
    Strings messages;
  } cases[] = {
      {"<TITLE>a<B>b</B></TITLE>", {"TITLE b"}},
      {"<TITLEBAR>t</TITLE>", {"TITLE t"}},
      {"<TITLE></TITLE>", {}},
      {"<VERSION>1.0</VERSION>", {"VERSION 1.0"}},
      {"<FORM NAME=f1 ACTION=a.asp>", {"FORM f1$$a.asp"}},
      {"<form name=f1 method=post action=\"a.asp\">", {"FORM f1$post$a.asp"}},
      {"<HELLO world>", {"HELLO world"}},
      {"<hello>", {"hello"}},
      {"<OPTION>", {"OPTION"}},
      {"x<y", {""}},
      {"<>", {""}},
      {"<WINDOW_MIN_WIDTH 640>", {"MINWIDTH 640"}},
      {"<FIXWINDOW>", {"FIXWINDOW"}},
      {"<FIXWINDOW 800 600 >", {"FIXWINDOW 800 600"}},
      {"<CANSIZE>", {"CANSIZE"}},
      {"<RP>", {"RP"}},  // ruby tags outside a RUBY element are unknown
  };
  for (const auto& c : cases) {
    FlowHarness h;
    h.parse(c.page);
    EXPECT_EQ(h.messages, c.messages) << c.page;
  }
}

TEST(MarkupFlow, TheOwnersAnswerToFormIsTheFormName) {
  FlowHarness h;
  h.answerMessage = [](std::string& m) {
    if (m.starts_with("FORM ")) m = "login";
  };
  h.parse("<FORM NAME=f ACTION=go><INPUT NAME=u></FORM><INPUT NAME=v>");
  ASSERT_EQ(h.created.size(), 2u);
  EXPECT_EQ(h.created[0].P1, "login ");
  EXPECT_EQ(h.run(0).Text(), "%^%login INPUT NAME=u");
  EXPECT_EQ(h.run(1).Text(), "%3% INPUT NAME=v");
}

TEST(MarkupFlow, ScriptOutputIsParsedInPlace) {
  FlowHarness h;
  h.answerPageBlock = [](std::string& b) {
    if (b == "print") b = "<B>x</B>";
  };
  h.parse("a<SCRIPT language=x>print</SCRIPT>c");
  EXPECT_EQ(h.pageBlocks, (Strings{"print"}));
  EXPECT_EQ(runTexts(h), (Strings{"a", "x", "c"}));
  EXPECT_EQ(h.run(1).FontStyle, fsBold);
  EXPECT_EQ(h.run(1).Pieces()[0].X, 6);

  // Without an answer the script text itself shows.
  FlowHarness plain;
  plain.parse("<SCRIPT>x:=1</script>");
  EXPECT_EQ(runTexts(plain), (Strings{"x:=1"}));

  // An emptied block shows nothing.
  FlowHarness emptied;
  emptied.answerPageBlock = [](std::string& b) { b.clear(); };
  emptied.parse("<SCRIPT>x:=1</SCRIPT>y");
  EXPECT_EQ(runTexts(emptied), (Strings{"y"}));
}

TEST(MarkupFlow, ScriptOutputThatPrintsScriptsEnds) {
  FlowHarness h;
  int calls = 0;
  h.answerPageBlock = [&](std::string& b) {
    ++calls;
    b = "<SCRIPT>again</SCRIPT>x";
  };
  h.parse("<SCRIPT>start</SCRIPT>");
  EXPECT_EQ(calls, 64);
  // Every level's own text still shows.
  EXPECT_EQ(runTexts(h), (Strings{std::string(64, 'x')}));

  // Scripts side by side are not nested.
  FlowHarness flat;
  int flatCalls = 0;
  flat.answerPageBlock = [&](std::string& b) {
    ++flatCalls;
    b = "y";
  };
  std::string page;
  for (int i = 0; i < 100; ++i) page += "<SCRIPT>s</SCRIPT>";
  flat.parse(page);
  EXPECT_EQ(flatCalls, 100);
}

TEST(MarkupFlow, StyleAndFramesetBlocks) {
  FlowHarness h;
  h.parse("<STYLE type=x>a{color:red}</STYLE>x<FRAMESET rows=2><FRAME src=a><FRAMESET></FRAMESET></FRAMESET>after");
  EXPECT_EQ(h.pageBlocks, (Strings{"STYLE a{color:red}", "&&&@@@FRAMESET rows=2><FRAME src=a><FRAMESET></FRAMESET>"}));
  EXPECT_EQ(runTexts(h), (Strings{"x"}));
  // The parse ended without finishing: the end fields were not updated.
  EXPECT_EQ(h.flow.EndX(), -1);
}

TEST(MarkupFlow, ExitEndsTheParseAndEmptiesTheSource) {
  FlowHarness h;
  h.parse("shown<EXITS>never");
  EXPECT_EQ(runTexts(h), (Strings{"shown"}));
  EXPECT_EQ(h.flow.Source(), "");
  h.flow.Reparse();
  EXPECT_TRUE(h.flow.Blocks().empty());
}

TEST(MarkupFlow, DivPushesBlockFormats) {
  FlowHarness h(600);
  h.flow.MarginLeft = 4;
  h.flow.MarginRight = 8;
  h.parse(
      "<DIV style=\"margin-left:10%;text-indent:20\">a<DIV style=\"LINE-HEIGHT: 7 ;background-color:#00FF00\">b"
      "</DIV>c</DIV>d");
  auto runs = h.runs();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0]->MarginLeft(), 60);
  EXPECT_EQ(runs[0]->MarginRight(), 8);
  EXPECT_EQ(runs[0]->FirstLineOffset(), 20);
  EXPECT_EQ(runs[1]->MarginLeft(), 60);
  EXPECT_EQ(runs[1]->LineHeight(), 7);
  EXPECT_EQ(runs[1]->BackColor, RGB(0, 255, 0));
  EXPECT_EQ(runs[2]->BackColor, clWhite);  // the background is not inherited
  EXPECT_EQ(runs[3]->MarginLeft(), 4);
  // Continuation: each run starts where the previous ended.
  EXPECT_EQ(runs[1]->Pieces()[0].X, 80 + 6);
}

// A value that does not read takes its leading digits, or else the
// attribute's default; the page goes on after it, and the mend is told with
// the value as written.
TEST(MarkupFlow, AValueThatCannotBeReadIsMendedAndThePageGoesOn) {
  struct Case {
    const char* tag;
    const char* told;
    std::function<void(const FlowHarness&)> check;
  } cases[] = {
      {"<DIV style=\"margin-left:40px\">", "6: MARGIN-LEFT \"40px\" is no whole number: read as 40",
       [](const FlowHarness& h) { EXPECT_EQ(h.run(1).MarginLeft(), 40); }},
      {"<DIV style=\"margin-left:wide;margin-right:30\">", "MARGIN-LEFT \"wide\" cannot be read and is passed over",
       [](const FlowHarness& h) {
         EXPECT_EQ(h.run(1).MarginLeft(), 0);
         EXPECT_EQ(h.run(1).MarginRight(), 30) << "the value after it is read";
       }},
      {"<DIV style=\"margin-left:12.5%\">", "MARGIN-LEFT \"12.5%\" is no whole number: read as 12%",
       [](const FlowHarness& h) { EXPECT_EQ(h.run(1).MarginLeft(), 72); }},
      {"<FONT SIZE=big COLOR=#0000FF>", "SIZE \"BIG\" cannot be read and is passed over",
       [](const FlowHarness& h) {
         EXPECT_EQ(h.run(1).FontSize, 12);
         EXPECT_EQ(h.run(1).FontColor, clRed) << "the colour after it is read";
       }},
      {"<FONT SIZE=14pt>", "SIZE \"14PT\" is no whole number: read as 14",
       [](const FlowHarness& h) { EXPECT_EQ(h.run(1).FontSize, 14); }},
      {"<FONT COLOR=clGrey>", "COLOR \"CLGREY\" cannot be read and is passed over",
       [](const FlowHarness& h) { EXPECT_EQ(h.run(1).FontColor, 0); }},
      {"<ARBI_FONT COLOR=#xyz>", "COLOR \"#XYZ\" cannot be read and is passed over",
       [](const FlowHarness& h) { EXPECT_EQ(h.run(1).AltFontColor, 0); }},
      {"<DIV style=\"background-color:sky;line-height:9em\">", "BACKGROUND-COLOR \"sky\" cannot be read",
       [](const FlowHarness& h) {
         EXPECT_EQ(h.run(1).BackColor, clWhite);
         EXPECT_EQ(h.run(1).LineHeight(), 9);
       }},
      {"<TABLE WIDTH=wide BORDER=1px><TR><TD WIDTH=\"30px\" HEIGHT=\"x\">x</TD></TR></TABLE>",
       "WIDTH \"wide\" cannot be read and is passed over",
       [](const FlowHarness& h) {
         EXPECT_EQ(h.table(0).Width, 600) << "the whole width, as without WIDTH";
         EXPECT_EQ(h.table(0).Border, 1);
         EXPECT_EQ(h.table(0).Rows()[0]->Cells()[0]->Width(), 30);
       }},
      {"<FONT SIZE=0 COLOR=#0000FF>", "SIZE \"0\" is no size and is passed over",
       [](const FlowHarness& h) {
         EXPECT_EQ(h.run(1).FontSize, 12) << "text one pixel high could not be read";
         EXPECT_EQ(h.run(1).FontColor, clRed);
       }},
      {"<INPUT SIZE=a>", "SIZE \"a\" cannot be read and is passed over",
       [](const FlowHarness& h) { EXPECT_EQ(h.created.size(), 1u); }},
      {"<BOARDSHOW WIDTH=520px HEIGHT=342></BOARDSHOW>", "WIDTH \"520px\" is no whole number: read as 520",
       [](const FlowHarness& h) {
         ASSERT_EQ(h.created.size(), 1u);
         EXPECT_EQ(h.created[0].Width, 520);
       }},
      {"<IMG SRC=\"p.bmp\" WIDTH=8x HEIGHT=y>", "HEIGHT \"y\" cannot be read and is passed over", nullptr},
  };
  for (const Case& c : cases) {
    FlowHarness h;
    h.flow.OnImageRequest = [](TBitmap& picture, const std::string&) { picture.SetSize(4, 5); };
    h.parse(std::string("before") + c.tag + "after");
    std::vector<std::string> texts = runTexts(h);
    EXPECT_EQ(texts.front(), "before") << c.tag;
    EXPECT_EQ(texts.back(), "after") << c.tag;
    std::string told;
    for (const std::string& problem : h.problems) told += problem + "\n";
    EXPECT_NE(told.find(c.told), std::string::npos) << c.tag << "\n" << told;
    if (c.check) c.check(h);
  }
}

// Every attribute that the reader reads from a picture, on layout or on
// painting, is taken without a word; only one it reads nowhere is named.
TEST(MarkupFlow, APictureNamesOnlyTheAttributesNothingReads) {
  struct Case {
    const char* tag;
    std::vector<std::string> problems;
  } cases[] = {
      {"<IMG SRC=\"p.bmp\" WIDTH=4 HEIGHT=5 NAME=\"n\" USEMAP=\"#m\" TRANSPARENT=YES>", {}},
      {"<img src=p.bmp transparent=no>", {}},
      {"<IMG SRC=\"p.bmp\" TRANSPARANT=YES>",
       {"0: the attribute TRANSPARANT means nothing to a picture and is passed over"}},
  };
  for (const Case& c : cases) {
    FlowHarness h;
    h.flow.OnImageRequest = [](TBitmap& picture, const std::string&) { picture.SetSize(4, 5); };
    h.parse(c.tag);
    EXPECT_EQ(h.problems, c.problems) << c.tag;
  }
}

TEST(MarkupFlow, LinksHintsAndIdentifiers) {
  FlowHarness h;
  h.flow.DefaultHint = "object hint";
  h.parse(
      "<A HREF=\"p2.htm\" TARGET=\"main\" CLASS=\"menu\";>a<A HREF=\"p3.htm\">b</A>c"
      "<HINT CONTENT=\"tip\" METHOD=\"m\">d<BR><INPUT NAME=x></HINT><SETID \"sec\">e</SETID>f");
  auto runs = h.runs();
  ASSERT_EQ(runs.size(), 8u);
  EXPECT_EQ(runs[0]->Href, "p2.htm");
  EXPECT_EQ(runs[0]->Target, "main");
  EXPECT_EQ(runs[0]->StyleClass, "menu");
  EXPECT_EQ(runs[1]->Href, "p3.htm");
  EXPECT_EQ(runs[1]->Target, "main");  // a missing attribute keeps its value
  EXPECT_EQ(runs[2]->Href, "");
  EXPECT_EQ(runs[3]->Hint, ":m:tip");
  EXPECT_EQ(runs[4]->Hint, ":m:tip");       // BR takes the hint
  EXPECT_EQ(runs[5]->Hint, "object hint");  // objects keep the default hint
  EXPECT_EQ(runs[6]->SetId, "sec");
  EXPECT_EQ(runs[6]->Hint, "");
  EXPECT_EQ(runs[7]->SetId, "");

  int height = 0;
  EXPECT_EQ(h.flow.FindIdRange("SEC", height), runs[6]->Top());
  EXPECT_EQ(height, runs[6]->Height());
  EXPECT_EQ(h.flow.FindIdRange("none", height), 0);
}

TEST(MarkupFlow, AlternativeColourWaitsForTheOwnersSwitch) {
  FlowHarness h;
  h.parse("<ARBI_FONT COLOR=#0000FF SIZE=99><SETID q>x</SETID></ARBI_FONT><SETID r>y");
  EXPECT_EQ(h.run(0).AltFontColor, clRed);
  EXPECT_EQ(h.run(0).AltFontOn, 0);
  EXPECT_EQ(h.run(1).AltFontColor, 0);
  EXPECT_TRUE(h.flow.SetArbiFont("Q", true));
  EXPECT_EQ(h.run(0).AltFontOn, 1);
  EXPECT_FALSE(h.flow.SetArbiFont("none", true));
}

TEST(MarkupFlow, MapsAndAreasGoToTheOwner) {
  FlowHarness h;
  h.parse(
      "<AREA HREF=\"x\"><MAP NAME=\"nav\"><AREA SHAPE=\"rect\" COORDS=\"0,0,5,5\" HREF=\"&#34a&#34\"></MAP>"
      "<AREA HREF=\"y\">");
  EXPECT_EQ(h.mapCalls, (Strings{"nav|0|", "nav|4|SHAPE=\"rect\" COORDS=\"0,0,5,5\" HREF=\"\"a\"\""}));
}

TEST(MarkupFlow, ValuesNotInQuotesAreNotReadInLinksHintsAndMaps) {
  FlowHarness h;
  h.parse(
      "<A HREF=\"h\" TARGET=\"t\">x<A HREF=g>y<A HREF=g TARGET=\"u\">z"
      "<HINT CONTENT=\"tip\">w<HINT CONTENT=more METHOD=\"m\">v<MAP NAME=nav><AREA HREF=\"a\"></MAP>"
      "<MAP NAME = \"ok\"><AREA HREF=\"b\">");
  auto runs = h.runs();
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1]->Href, "h");  // the unquoted HREF leaves the link in force
  EXPECT_EQ(runs[2]->Href, "h");
  EXPECT_EQ(runs[2]->Target, "u");  // a quoted value after it is still read
  EXPECT_EQ(runs[3]->Hint, "tip");
  EXPECT_EQ(runs[4]->Hint, ":m:tip");
  EXPECT_EQ(h.mapCalls, (Strings{"ok|0|", "ok|4|HREF=\"b\""}));  // no map without a quoted name
}

TEST(MarkupFlow, CenterIsKeptAcrossParses) {
  FlowHarness h;
  h.parse("a<CENTER>b</CENTER>c<CENTER>");
  EXPECT_EQ(h.run(0).Align, 0);
  EXPECT_EQ(h.run(1).Align, 2);
  EXPECT_EQ(h.run(2).Align, 0);
  EXPECT_EQ(h.flow.Align, 2);
  h.flow.Reparse();
  EXPECT_EQ(h.run(0).Align, 2);
}

TEST(MarkupFlow, ADivThatBeginsOnAnEmptyLineStartsItWithItsMarginAndIndent) {
  // A DIV in the middle of a line continues where the block before it
  // ended. One that begins (or ends) where the line holds nothing yet, after
  // a table or a line break, starts that line at its own margin and indent,
  // as a line break inside it would.
  const std::string div = "<DIV STYLE=\"margin-left:40;text-indent:20\">";
  const std::string table = "<TABLE WIDTH=50><TR><TD WIDTH=\"50\">a</TD></TR></TABLE>";
  struct Case {
    std::string page;
    int x;  // where the last run's first line begins
  } cases[] = {
      {table + div + "p", 60},
      {table + div + "<BR>p", 60},
      {"<CENTER>t<BR></CENTER>" + div + "p", 60},
      {"<CENTER>t<BR></CENTER>\n" + div + "\np", 60},
      {"<CENTER>t</CENTER>" + div + "<BR>p", 60},
      {"t" + div + "p", 16},
      {div + "a<BR></DIV>p", 10},
  };
  for (const Case& c : cases) {
    FlowHarness h(200);
    h.flow.MarginLeft = h.flow.MarginRight = 10;
    h.parse(c.page);
    const TSimpleTextItem& last = h.run(h.runs().size() - 1);
    ASSERT_EQ(Trim(last.Text()), "p");
    EXPECT_EQ(last.Pieces()[0].X, c.x) << c.page;
  }
}

TEST(MarkupFlow, RubyIgnoresStyleTagsInside) {
  FlowHarness h;
  h.parse("<RUBY><B>\x9D\x68</B><HELLO><RT>x</RT><TITLE>t</TITLE></RUBY>");
  EXPECT_EQ(h.messages, (Strings{"TITLE t"}));
  EXPECT_EQ(runTexts(h), (Strings{"%0%$$$$\x9D\x68(***)$$$$x(***)"}));
  EXPECT_EQ(h.run(0).FontStyle, 0);
}

TEST(MarkupFlow, SelectCollectsItsOptions) {
  FlowHarness h;
  h.parse("<SELECT NAME=s><OPTION VALUE=a>Alpha</OPTION><OPTION>Beta</SELECT>");
  EXPECT_EQ(runTexts(h), (Strings{"%1% SELECT NAME=s%1%A;Alpha;Beta;"}));
  EXPECT_EQ(h.messages, (Strings{"OPTION"}));
}

TEST(MarkupFlow, EndFieldsAndHeight) {
  FlowHarness h;
  h.flow.Left = 10;
  h.flow.Top = 50;
  h.flow.LineHeight = 5;
  h.parse("abc<BR>de");
  EXPECT_EQ(h.flow.EndX(), 22);
  EXPECT_EQ(h.flow.EndY(), 50 + 12 + 5);
  EXPECT_EQ(h.flow.LastLine(), 2);
  EXPECT_EQ(h.flow.Height, 12 + 67 + 5 - 50 + 1);

  FlowHarness empty;
  empty.flow.Left = 10;
  empty.flow.Top = 50;
  empty.parse("<B>");
  EXPECT_EQ(empty.flow.EndX(), 10);
  EXPECT_EQ(empty.flow.EndY(), 50);
  EXPECT_EQ(empty.flow.LastLine(), 1);

  FlowHarness nothing;
  nothing.parse("");
  EXPECT_EQ(nothing.flow.EndX(), -1);
  EXPECT_EQ(nothing.flow.Source(), "");
}

TEST(MarkupFlow, EntitiesForAngleBracketsAreText) {
  FlowHarness h;
  h.parse("a&#LTb&#GTc");
  EXPECT_EQ(h.run(0).Pieces()[0].Text, "a<b>c");
}

TEST(MarkupFlow, SecondParseContinuesAfterTheFirst) {
  FlowHarness h;
  h.parse("abc");
  h.parse("de");
  ASSERT_EQ(h.runs().size(), 2u);
  EXPECT_EQ(h.run(1).Pieces()[0].X, 18);
  h.flow.Clear();
  EXPECT_TRUE(h.flow.Blocks().empty());
  EXPECT_EQ(h.flow.EndX(), -1);
}

// A line's used width is the sum of the pieces that every run has on it,
// however the runs came: from several parses, a reparse, or none after a
// clear.
TEST(MarkupFlow, UsedWidthSumsThePiecesOfEveryRunOnTheLine) {
  FlowHarness h(120);
  auto expectSums = [&h](const char* when) {
    for (int line = 0; line <= h.flow.LastLine() + 1; ++line)
      EXPECT_EQ(h.flow.UsedWidth(line), piecesWidth(h, line)) << when << ", line " << line;
  };
  h.parse("ab<B>cd</B><CENTER>ef <IMG SRC=a WIDTH=9 HEIGHT=9></CENTER><BR>g h i j k l m n o p q r s t");
  EXPECT_EQ(h.flow.UsedWidth(1), 6 * 7) << "ab, cd and \"ef \" share the first line";
  expectSums("first parse");
  h.parse("<TABLE BORDER=1><TR><TD WIDTH=\"20\">x</TD></TR></TABLE>uv<CENTER>w</CENTER>");
  expectSums("second parse");
  h.flow.Reparse();
  expectSums("reparse");
  EXPECT_EQ(h.flow.UsedWidth(1), 6 * 3) << "uv and w stand on the table's line";
  h.flow.Clear();
  for (int line = 0; line < 5; ++line) EXPECT_EQ(h.flow.UsedWidth(line), 0) << "cleared, line " << line;
}

// Laying out centred runs asks for the used width of the line each run
// begins: the work is in proportion to the runs, not to the runs times the
// runs before them, so that doubling the text at most about doubles it.
TEST(MarkupFlow, CentredRunsAreLaidOutInWorkInProportionToTheText) {
  for (const char* piece : {"<CENTER>a</CENTER>", "<CENTER>a b</CENTER>c<BR>", "x<CENTER>y</CENTER>"}) {
    std::uint64_t before = 0;
    for (int repeats : {250, 500, 1000, 2000}) {
      FlowHarness h(440);
      std::string text;
      for (int i = 0; i < repeats; ++i) text += piece;
      const std::uint64_t start = ThreadWorkCount().ItemsScanned;
      h.parse(text);
      const std::uint64_t work = ThreadWorkCount().ItemsScanned - start;
      EXPECT_LE(work, 4u * static_cast<std::uint64_t>(repeats)) << piece << " x " << repeats;
      if (before) {
        EXPECT_LE(work, before * 21 / 10) << piece << " x " << repeats;
      }
      before = work;
    }
  }
}

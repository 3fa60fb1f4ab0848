// The record grid words and the page-object queries.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "net/goserver/globalrefrence.h"
#include "net/goserver/treatemessage.h"
#include "platform/canvas.h"
#include "platform/controls/image.h"

using GridCommands = CommandTest;

// Each word is called as a method of g, and the log must then hold just the one grid call the case
// names. A quoted argument is trimmed, and its words become fields joined by "|". DELETENODE's
// "NAME  alice " gives NAME|alice. CHANGENODEBYATTNAME keeps its fourth field "playing now" whole,
// and SETKEYVALUE keeps "bob smith" whole after the first word.
TEST_F(GridCommands, GridWordsPassTheirTextsToTheGrid) {
  struct Case {
    const char* word;
    const char* args;
    const char* call;
  } cases[] = {
      {"SETFORMATSTRING", "\" <#NAME#> \",", "g format <#NAME#>"},
      {"ADDDATA", "\"NAME=alice;RANK=3d;\",", "g add NAME=alice;RANK=3d; repaint"},
      {"DELETENODE", "\"NAME  alice \",", "g delete NAME|alice"},
      {"CHANGENODEBYATTNAME", "\"NAME alice STATE playing now\",", "g change NAME|alice|STATE|playing now"},
      {"SETSORTNAME", "\"RANK\",", "g sort RANK"},
      {"SETONLYFIELD", "\"NAME\",", "g only NAME"},
      {"SETKEYVALUE", "\"NAME bob smith\",", "g key NAME|bob smith"},
  };
  Grid("g");
  for (const Case& c : cases) {
    Call(std::string("G.") + c.word, c.args);
    EXPECT_EQ(Take(), CallLog{c.call}) << c.word;
  }
  // A memo is no grid, so the same grid word sent to it notes nothing at all.
  Memo("m");
  Call("M.ADDDATA", "\"NAME=x;\",");
  EXPECT_TRUE(Take().empty());
}

TEST_F(GridCommands, TheServerGridsGoToTheHolderAndItsClient) {
  TGlobalRefrence holder;
  ScopedService<TGlobalRefrence> holderGuard(holder);
  FakeGrid& players = Grid("players");
  FakeGrid& games = Grid("games");
  Call("PLAYERS.SETUSERGRID");
  EXPECT_EQ(holder.PlayerGrid.Get(), &players);
  // The client is set only after SETUSERGRID ran. So it gets the game grid, but its player grid
  // stays empty while the holder has both.
  TTreateMessage client;
  holder.CurrentClient = &client;
  Call("GAMES.SETGAMEGRID");
  EXPECT_EQ(holder.GameGrid.Get(), &games);
  EXPECT_EQ(client.GameGrid.Get(), &games);
  EXPECT_EQ(client.PlayerGrid.Get(), nullptr);
}

TEST_F(GridCommands, PropertiesOfPageControlsCountTheScroll) {
  Control("c").Place(10, 500, 100, 40);
  NodeControl("n").Place(10, 500, 100, 40);
  view.scrollY = 300;
  // A page control's top is given less the scroll: 500 - 300 = 200. The scene control, found by
  // "N" without regard to case, keeps its 500.
  EXPECT_EQ(Call("GETPROPERTY", "\"c\","), "\"10 200 100 40\"");
  EXPECT_EQ(Call("GETPROPERTY", "\"N\","), "\"10 500 100 40\"");
  // An unknown name answers a quoted empty text rather than nothing.
  EXPECT_EQ(Call("GETPROPERTY", "\"x\","), "\"\"");
}

TEST_F(GridCommands, SizesOfControlsShapesAndBoards) {
  // With no page objects at all the answer is a quoted 0, while an unknown name among existing
  // objects answers a quoted empty text.
  EXPECT_EQ(Call("GETWIDTH", "\"c\","), "\"0\"") << "a page without objects";
  Control("c").Place(0, 0, 100, 40);
  Shape("s");
  Board("b");
  Memo("m");
  // This scene control shares the name s with the shape, and GETWIDTH "s" answers its width 7; a
  // memo has no size to give.
  NodeControl("s").Place(0, 0, 7, 8);
  struct Case {
    const char* query;
    const char* name;
    const char* result;
  } cases[] = {
      {"GETWIDTH", "\"c\",", "\"100\""}, {"GETHEIGHT", "\"C\",", "\"40\""}, {"GETWIDTH", "\"b\",", "\"40\""},
      {"GETWIDTH", "\"s\",", "\"7\""},   {"GETWIDTH", "\"m\",", "\"\""},    {"GETHEIGHT", "\"x\",", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(c.query, c.name), c.result) << c.query << c.name;
}

TEST_F(GridCommands, TextsOfControlsComeBackAsOneQuotedText) {
  ScriptedControl& control = Control("c");
  // Values already in quotes lose their outer quotes before the answer is quoted again. So "a"b"
  // comes back as a&quotb, with only its inner quote encoded.
  control.vars = {{"S", "\"abc\""}, {"N", "5"}, {"Q", "\"a\"b\""}};
  control.editText = "typed";
  control.docText = "say \"hi\"";
  struct Case {
    const char* query;
    const char* args;
    const char* result;
  } cases[] = {
      {"INDEXVAR", "\"c\",\"S\",", "\"abc\""},     {"INDEXVAR", "\"c\",\"N\",", "\"5\""},
      {"INDEXVAR", "\"c\",\"Q\",", "\"a&quotb\""}, {"INDEXVAR", "\"c\",\"X\",", "\"\""},
      {"GETCAPTION", "\"c\",", "\"typed\""},       {"GETCONTENT", "\"c\",", "\"say &#38quothi&#38quot\""},
  };
  // GETCAPTION reads the text typed into the control. GETCONTENT gives the document text with each
  // quote written as &#38quot.
  for (const Case& c : cases) EXPECT_EQ(Call(c.query, c.args), c.result) << c.query << c.args;
}

TEST_F(GridCommands, TheTextOfAMemoOrEditIsEncoded) {
  Control("t");
  // The control named t comes first, yet GETTEXT "T" reads the memo of that name. Its parentheses,
  // line break and percent come back as &#40, &#41, &#13&#10 and &#37, while the edit's quotes
  // become &quot.
  Memo("t").SetText("a (1)\r\nb 5%");
  Edit("e").SetText("say \"x\"");
  EXPECT_EQ(Call("GETTEXT", "\"T\","), "\"a &#401&#41&#13&#10b 5&#37\"");
  EXPECT_EQ(Call("GETTEXT", "\"e\","), "\"say &quotx&quot\"");
  EXPECT_EQ(Call("GETTEXT", "\"x\","), "\"\"");
}

// A page control's picture fills the panel; a scene control's is drawn
// into it.
TEST_F(GridCommands, GetBitmapGivesTheControlsPictureToTheFloatingPanel) {
  Control("c");
  NodeControl("n");
  Shape("s");
  EXPECT_EQ(Call("GETBITMAP", "\"c\","), "");
  EXPECT_EQ(Take(), CallLog{"view panel picture"});
  Call("GETBITMAP", "\"N\",");
  EXPECT_EQ(Take(), CallLog{"view panel drawing"});
  // A shape gives no picture to the panel, so nothing is noted.
  Call("GETBITMAP", "\"s\",");
  EXPECT_TRUE(Take().empty());
}

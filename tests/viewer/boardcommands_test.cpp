// The board method words on board objects and form board inputs, the mark
// converter, and CALCRESULT.
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "command_fixture.h"
#include "viewer/commands/boardcommands.h"

using BoardCommands = CommandTest;

// Items become a digit and two letters: 0D4 gives 0DD, 1q16 gives 1QQ and 0A19 gives 0AT, while
// 2I3, 3A20, X, 1Tx, 0U4 and 0A0 are dropped, and blanks around 0D4 are skipped.
TEST(BoardMarks, ItemsThatDoNotFitAreDropped) {
  struct Case {
    const char* marks;
    const char* text;
  } cases[] = {
      {"0D4;1q16;2I3;3A20;X", "0DD1QQ"},
      {" 0D4 ; 1Tx", "0DD"},
      {"0U4;0A0;0A19", "0AT"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(commands::ConvertBoardMarks(c.marks), c.text) << c.marks;
}

// The page board is called before the form board. SETREADONLY 2 makes both writable and 1 makes
// them read-only. CHANGEJIESHUO's text loses its comma. HIDE and SHOW reach the page board alone,
// and LOADFROMSTREAM and the spelling TOGGLENUMBER reach neither.
TEST_F(BoardCommands, BothTheBoardObjectAndTheFormBoardGetTheCall) {
  struct Case {
    const char* word;
    const char* args;
    CallLog calls;
  } cases[] = {
      {"GOTOSTEP", "-4,", {"B goto -4", "B(form) goto -4"}},
      {"SETREADONLY", "2,", {"B writable", "B(form) writable"}},
      {"SETREADONLY", "1,", {"B readonly", "B(form) readonly"}},
      {"CHANGEOUTDRAW", "1,", {"B outdraw", "B(form) outdraw"}},
      {"CHANGEBOARDSIZE", "13,", {"B size 13", "B(form) size 13"}},
      {"SETBOARDTYPE", "9,", {"B type 9", "B(form) type 9"}},
      {"CHANGEJIESHUO", "\"a,b c\",", {"B comment ab c", "B(form) comment ab c"}},
      {"ADDMESSAGE", "\"wait\",", {"B pane wait", "B(form) pane wait"}},
      {"DOREMOVE", "\"1_DD\",", {"B remove 1_DD", "B(form) remove 1_DD"}},
      {"RECEIVESTEP", "\"B[DD]\",", {"B step B[DD]", "B(form) step B[DD]"}},
      {"ADDGRAPH", "\"0D4;1q16;2I3;3A20;X\",", {"B marks 0DD1QQ", "B(form) marks 0DD1QQ"}},
      {"LOADFROMSTRING", "\"B[DD]W[PP]\",", {"B string B[DD]W[PP]", "B(form) string B[DD]W[PP]"}},
      {"TOOGLENUMBER", "", {"B numbers", "B(form) numbers"}},
      {"AUTOPLAY", "", {"B autoplay", "B(form) autoplay"}},
      {"GOTOREF", "", {"B ref", "B(form) ref"}},
      {"CLEAR", "", {"B clear", "B(form) clear"}},
      {"HIDE", "", {"B hide"}},
      {"SHOW", "", {"B show"}},
      {"LOADFROMSTREAM", "\"x\",", {}},
      {"TOGGLENUMBER", "", {}},
  };
  Board("B");
  FormBoard("B");
  for (const Case& c : cases) {
    EXPECT_EQ(Call(std::string("B.") + c.word, c.args), "") << c.word;
    // Take empties the log, so each case is checked against only the calls it made.
    EXPECT_EQ(Take(), c.calls) << c.word;
  }
}

// The shape added first under the name B ends the page search, so only the form board gets
// GOTOSTEP.
TEST_F(BoardCommands, AnEntryOfAnotherKindStopsTheSearchOfThePage) {
  Shape("B");
  Board("B");
  FormBoard("B");
  EXPECT_EQ(Call("B.GOTOSTEP", "3,"), "");
  EXPECT_EQ(Take(), CallLog{"B(form) goto 3"});
}

TEST_F(BoardCommands, TheRecordGoesIntoAVariableFromThePageBoardFirst) {
  viewer->StartLoad(":<SCRIPT>var q: string;</SCRIPT>page");
  ScriptedBoard& page = Board("B");
  ScriptedBoard& form = FormBoard("B");
  form.qipu = "FORM";
  form.body = "FORMBODY";
  // The page board has no record yet, so the form board answers, and the _EX word gives its body
  // rather than its record.
  Call("B.GETQIPU_EX", "\"q\",");
  EXPECT_EQ(Var("q"), "\"FORMBODY\"");
  // Once the page board has a record, it wins over the form board's.
  page.qipu = "PAGE";
  Call("B.GETQIPU", "\"q\",");
  EXPECT_EQ(Var("q"), "\"PAGE\"");
  page.qipu.clear();
  form.qipu.clear();
  Call("B.GETQIPU", "\"q\",");
  EXPECT_EQ(Var("q"), "\"PAGE\"") << "an empty record leaves the variable";
}

// The save reaches page boards B and b but not the form board. The name is placed in the data
// folder, keeping any SGFFORMATSGFFORMAT prefix and ?-suffix around it. A parent step, an absolute
// path after the prefix or an empty name saves nothing.
TEST_F(BoardCommands, SavesGoToEveryBoardObjectAndStayInTheDataFolder) {
  Board("B");
  Board("b");
  FormBoard("B");
  struct Case {
    const char* args;
    std::string target;  // empty: nothing saved
  } cases[] = {
      {"\"g.qp\",", DataFile("g.qp")},
      {"\"SGFFORMATSGFFORMATg.sgf\",", "SGFFORMATSGFFORMAT" + DataFile("g.sgf")},
      {"\"g.qp?d$w$b$r$n$c$6.5$\",", DataFile("g.qp") + "?d$w$b$r$n$c$6.5$"},
      {"\"..\\x\",", ""},
      {"\"SGFFORMATSGFFORMAT/etc/x\",", ""},
      {"\"\",", ""},
  };
  for (const Case& c : cases) {
    Call("B.SAVETOFILE", c.args);
    CallLog expected;
    if (!c.target.empty()) expected = {"B save " + c.target, "b save " + c.target};
    EXPECT_EQ(Take(), expected) << c.args;
  }
  EXPECT_FALSE(std::filesystem::exists(install.path() / "x"));
}

TEST_F(BoardCommands, RecordsLoadFromTheOpenBookOrTheDataFolder) {
  Board("B");
  // Without an open book the name is read from the data folder, and a parent step or an empty name
  // loads nothing.
  Call("B.LOADFROMFILE", "\"q.qp\",");
  Call("B.LOADFROMFILE", "\"../q.qp\",");
  Call("B.LOADFROMFILE", "\"\",");
  EXPECT_EQ(Take(), CallLog{"B file " + DataFile("q.qp")});
  WriteBook(install.path() / "data/b.zvk", {{"index.txt", "page"}, {"q.qp", "MOVES"}});
  viewer->OpenBookFile(Path("data\\b.zvk"));
  Board("B");
  // With the book open the record comes from its member, and a name the book lacks loads an empty
  // record.
  Call("B.LOADFROMFILE", "\"q.qp\",");
  Call("B.LOADFROMFILE", "\"none.qp\",");
  EXPECT_EQ(Take(), (CallLog{"B load MOVES", "B load "}));
}

// With no objects the answer is a quoted empty string. A memo ahead of board b does not stop the
// search, and the argument C answers empty. A board with no counts answers empty too.
TEST_F(BoardCommands, CalcResultReadsTheFirstBoardOfThePage) {
  EXPECT_EQ(Call("CALCRESULT", "\"B\","), "\"\"");
  Memo("B");
  ScriptedBoard& board = Board("b");
  EXPECT_EQ(Call("CALCRESULT", "\"B\","), "\"12 9\"");
  EXPECT_EQ(Call("CALCRESULT", "\"C\","), "\"\"");
  board.counts.clear();
  EXPECT_EQ(Call("CALCRESULT", "\"B\","), "\"\"");
}

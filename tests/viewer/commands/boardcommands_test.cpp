// The board method words on board objects and form board inputs, the mark
// converter, and CALCRESULT.
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "command_fixture.h"
#include "viewer/commands/boardcommands.h"

using BoardCommands = CommandTest;

// Items become a digit and two letters, so 1q16 gives 1QQ and 0A19 gives 0AT. Items such as 2I3,
// 3A20, X, 1Tx, 0U4 and 0A0 are dropped.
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

// Each board gets the word in capitals with its arguments, so toogleNumber is passed as
// TOOGLENUMBER. The comma in CHANGEJIESHUO's text is dropped though LOADFROMSTRING keeps its own,
// and SHOW passes no argument. LOADFROMSTREAM and TOGGLENUMBER reach no board.
TEST_F(BoardCommands, BothTheBoardObjectAndTheFormBoardGetTheCall) {
  struct Case {
    const char* word;
    const char* args;
    std::string call;  // what the boards get; empty: nothing
  } cases[] = {
      {"GOTOSTEP", "-4,", "GOTOSTEP -4"},
      {"SETREADONLY", "2,", "SETREADONLY 2"},
      {"CHANGEOUTDRAW", "1,", "CHANGEOUTDRAW 1"},
      {"CHANGEBOARDSIZE", "13,", "CHANGEBOARDSIZE 13"},
      {"SETBOARDTYPE", "9,", "SETBOARDTYPE 9"},
      {"CHANGEJIESHUO", "\"a,b c\",", "CHANGEJIESHUO ab c"},
      {"ADDMESSAGE", "\"wait\",", "ADDMESSAGE wait"},
      {"DOREMOVE", "\"1_DD\",", "DOREMOVE 1_DD"},
      {"RECEIVESTEP", "\"B[DD]\",", "RECEIVESTEP B[DD]"},
      {"ADDGRAPH", "\"0D4;1q16;2I3;3A20;X\",", "ADDGRAPH 0DD1QQ"},
      {"LOADFROMSTRING", "\"B[DD],W[PP]\",", "LOADFROMSTRING B[DD],W[PP]"},
      {"toogleNumber", "", "TOOGLENUMBER "},
      {"AUTOPLAY", "", "AUTOPLAY "},
      {"GOTOREF", "", "GOTOREF "},
      {"CLEAR", "", "CLEAR "},
      {"HIDE", "", "HIDE "},
      {"SHOW", "\"!x\",", "SHOW "},
      {"LOADFROMSTREAM", "\"x\",", ""},
      {"TOGGLENUMBER", "", ""},
  };
  Board("B");
  FormBoard("B");
  for (const Case& c : cases) {
    EXPECT_EQ(Call(std::string("B.") + c.word, c.args), "") << c.word;
    CallLog expected;
    // The page board is called before the form board.
    if (!c.call.empty()) expected = {"B call " + c.call, "B(form) call " + c.call};
    // HIDE and SHOW reach board objects only.
    if (c.call.starts_with("HIDE") || c.call.starts_with("SHOW")) expected.pop_back();
    EXPECT_EQ(Take(), expected) << c.word;
  }
}

// The shape added first under the name B ends the page search, so only the form board is called.
TEST_F(BoardCommands, AnEntryOfAnotherKindStopsTheSearchOfThePage) {
  Shape("B");
  Board("B");
  FormBoard("B");
  EXPECT_EQ(Call("B.GOTOSTEP", "3,"), "");
  EXPECT_EQ(Take(), CallLog{"B(form) call GOTOSTEP 3"});
}

TEST_F(BoardCommands, TheRecordGoesIntoAVariableFromThePageBoardFirst) {
  FakeBoard& page = Board("B");
  FakeBoard& form = FormBoard("B");
  form.answers = {{"GETQIPU", "FORM"}, {"GETQIPU_EX", "FORMBODY"}};
  // The page board has no answer, so the form board's GETQIPU_EX answer fills q, which is stored
  // in quotes.
  Call("B.GETQIPU_EX", "\"q\",");
  EXPECT_EQ(view.variables["q"], "\"FORMBODY\"");
  // Once the page board answers, its record wins over the form board's.
  page.answers["GETQIPU"] = "PAGE";
  Call("B.GETQIPU", "\"q\",");
  EXPECT_EQ(view.variables["q"], "\"PAGE\"");
  page.answers.clear();
  form.answers.clear();
  Call("B.GETQIPU", "\"q\",");
  EXPECT_EQ(view.variables["q"], "\"PAGE\"") << "an empty record leaves the variable";
}

// The target passes unchanged, prefix and ?-suffix included, to page boards B and b, which resolve
// it themselves. The form board does not get it, and an empty name saves nothing.
TEST_F(BoardCommands, SavesGoToEveryBoardObjectWhichResolvesTheTarget) {
  Board("B");
  Board("b");
  FormBoard("B");
  struct Case {
    const char* args;
    const char* target;  // empty: nothing saved
  } cases[] = {
      {"\"g.qp\",", "g.qp"},
      {"\"SGFFORMATSGFFORMATg.sgf\",", "SGFFORMATSGFFORMATg.sgf"},
      {"\"g.qp?d$w$b$r$n$c$6.5$\",", "g.qp?d$w$b$r$n$c$6.5$"},
      {"\"\",", ""},
  };
  for (const Case& c : cases) {
    Call("B.SAVETOFILE", c.args);
    CallLog expected;
    if (*c.target)
      expected = {std::string("B call SAVETOFILE ") + c.target, std::string("b call SAVETOFILE ") + c.target};
    EXPECT_EQ(Take(), expected) << c.args;
  }
}

TEST_F(BoardCommands, RecordsLoadFromTheOpenBookOrAFileTheBoardResolves) {
  Board("B");
  // With no package open, the name goes to the board unchanged, and an empty name is not passed
  // on.
  Call("B.LOADFROMFILE", "\"q.qp\",");
  Call("B.LOADFROMFILE", "\"\",");
  EXPECT_EQ(Take(), CallLog{"B call LOADFROMFILE q.qp"});
  // With a package open, the member's text is loaded, and a name the package lacks loads an empty
  // record.
  view.package = "b.zvk";
  view.members = {{"q.qp", "MOVES"}};
  Call("B.LOADFROMFILE", "\"q.qp\",");
  Call("B.LOADFROMFILE", "\"none.qp\",");
  EXPECT_EQ(Take(), (CallLog{"B load MOVES", "B load "}));
}

// No objects gives a quoted empty string. A memo before board b does not stop the search, and the
// argument C answers empty, as does a board with no answer.
TEST_F(BoardCommands, CalcResultReadsTheFirstBoardOfThePage) {
  EXPECT_EQ(Call("CALCRESULT", "\"B\","), "\"\"");
  Memo("B");
  FakeBoard& board = Board("b");
  board.answers["CALCRESULT"] = "12 9";
  EXPECT_EQ(Call("CALCRESULT", "\"B\","), "\"12 9\"");
  EXPECT_EQ(Call("CALCRESULT", "\"C\","), "\"\"");
  board.answers.clear();
  EXPECT_EQ(Call("CALCRESULT", "\"B\","), "\"\"");
}

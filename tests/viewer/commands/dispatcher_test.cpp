// How a script's call of a name it does not define is resolved: object
// methods, command words (some compared as they arrive), the page's
// routines, and what a failing command does to the running script.
#include <gtest/gtest.h>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "command_fixture.h"

using Dispatcher = CommandTest;
// Calls from a running page script.
using DispatcherOnTheView = ViewCommandTest;

TEST_F(Dispatcher, MethodWordsInAnyCaseReachTheSameObject) {
  Board("Board1");
  EXPECT_EQ(Call("BOARD1.GOTOSTEP", "5,"), "");
  EXPECT_EQ(Call("board1.gotostep", "6,"), "");
  EXPECT_EQ(Take(), (CallLog{"Board1 call GOTOSTEP 5", "Board1 call GOTOSTEP 6"}));
}

TEST_F(DispatcherOnTheView, OnlyCapitalCloseClosesTheWindow) {
  viewer->StartLoad(":<SCRIPT>procedure Quit; begin CLOSE; end; procedure Stay; begin close; end;</SCRIPT>page");
  host.clear();
  viewer->RunScriptCall("Stay");
  EXPECT_TRUE(host.empty());
  viewer->RunScriptCall("Quit");
  EXPECT_EQ(host, std::vector<std::string>{"CLOSE"});
}

TEST_F(Dispatcher, NamesThatNothingAnswersGiveAnEmptyResult) {
  view.routines["FOO"] = "7";
  EXPECT_EQ(Call("FOO", "1,"), "7");
  EXPECT_EQ(Take(), CallLog{"view routine FOO(1,)"});
  // A method word that is none of the page object words never falls back.
  EXPECT_EQ(Call("X.FOO"), "");
  EXPECT_EQ(Call("NOSUCHNAME", "1,"), "");
  EXPECT_TRUE(Take().empty());
}

TEST_F(Dispatcher, ARoutineThatFailsGivesABareZero) {
  view.routines["BAD"] = "!";
  EXPECT_EQ(Call("BAD"), "0");
}

TEST_F(DispatcherOnTheView, ACommandThatFailsEndsTheScriptSilently) {
  viewer->StartLoad(
      ":<SCRIPT>var n: integer;</SCRIPT>"
      "<SCRIPT>procedure Go; begin STAR.SETPAR(\"!a 1 abc 1 1 1 1 1 1\"); n := 1; end;</SCRIPT>page");
  Shape("star");
  EXPECT_THROW(Call("STAR.SETPAR", "\"!a 1 abc 1 1 1 1 1 1\","), EConvertError);
  viewer->RunScriptCall("Go");
  EXPECT_EQ(Var("n"), "0");
  EXPECT_TRUE(Take().empty());
}

// The player's queries are words compared as they arrive: written in lower
// case (a bare word, which the interpreter does not upper-case) they are
// no command and answer nothing.
TEST_F(Dispatcher, PlayerQueriesAnswerOnlyInCapitals) {
  for (const char* word : {"GETAUDIOSTATUS", "GETAUDIOTIMEPAST"}) {
    EXPECT_EQ(Call(word), "\"0\"") << word;
    EXPECT_EQ(Call(gbk::lower(word)), "") << word;
  }
}

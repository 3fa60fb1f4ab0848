// How a script's call of a name it does not define is resolved: object
// methods, command words (some compared as they arrive), the page's
// routines, and what a failing command does to the running script.
#include <gtest/gtest.h>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "command_fixture.h"

using Dispatcher = CommandTest;

TEST_F(Dispatcher, MethodWordsInAnyCaseReachTheSameObject) {
  Board("Board1");
  EXPECT_EQ(Call("BOARD1.GOTOSTEP", "5,"), "");
  EXPECT_EQ(Call("board1.gotostep", "6,"), "");
  EXPECT_EQ(Take(), (CallLog{"Board1 call GOTOSTEP 5", "Board1 call GOTOSTEP 6"}));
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

// The player's queries are words compared as they arrive: written in lower
// case (a bare word, which the interpreter does not upper-case) they are
// no command and answer nothing.
TEST_F(Dispatcher, PlayerQueriesAnswerOnlyInCapitals) {
  for (const char* word : {"GETAUDIOSTATUS", "GETAUDIOTIMEPAST"}) {
    EXPECT_EQ(Call(word), "\"0\"") << word;
    EXPECT_EQ(Call(gbk::lower(word)), "") << word;
  }
}

// The commands on the page's named string lists and timers: lists loaded
// from the book, and the requests that timer ticks queue.
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "command_fixture.h"

using ListCommands = CommandTest;

TEST_F(ListCommands, ListsHoldLinesWithCommas) {
  // A list that does not exist counts -1, and reading from it gives a quoted empty text.
  EXPECT_EQ(Call("GETLISTCOUNT", "\"L\","), "-1");
  EXPECT_EQ(Call("GETLISTSTRING", "\"L\",0,"), "\"\"");
  // Added before the list is made, this line is lost.
  Call("ADDLISTSTRING", "\"L\",\"lost\",");
  Call("CREATESLIST", "\"L\",");
  Call("ADDLISTSTRING", "\"L\",\"a,b\",");
  Call("ADDLISTSTRING", "\"l\", \"c\" ,");
  // In lower case the word is no command, so d is not added and the count stays 2; list names
  // themselves match without regard to case.
  Call("addliststring", "\"L\",\"d\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"l\","), "2");
  EXPECT_EQ(Call("GETLISTSTRING", "\"L\",0,"), "\"a,b\"");
  Call("SETLISTSTRING", "\"L\",1,\"x, y\",");
  // Index 2 is past the two lines, so nothing is set, and reading it gives a quoted empty text.
  Call("SETLISTSTRING", "\"L\",2,\"z\",");
  EXPECT_EQ(Call("GETLISTSTRING", "\"L\",1,"), "\"x, y\"");
  EXPECT_EQ(Call("GETLISTSTRING", "\"L\",2,"), "\"\"");
  Call("CREATESLIST", "\"l\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"L\","), "2") << "an existing list keeps its lines";
  // An index that is no number is a conversion error that ends the script.
  EXPECT_THROW(Call("GETLISTSTRING", "\"L\",\"one\","), EConvertError);
  Call("CLEARLIST", "\"L\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"L\","), "0");
}

TEST_F(ListCommands, ListsLoadFromTheBook) {
  view.members["q.txt"] = "first\r\nsay \"hi\"\r\n";
  view.members["r.txt"] = "r1\r\n";
  // No list named q was made, yet this load makes one from the member's two lines; the quotes in
  // those lines come back encoded.
  Call("LISTLOADFROMFILE", "\"q\",\"q.txt\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"Q\","), "2");
  EXPECT_EQ(Call("GETLISTSTRING", "\"Q\",1,"), "\"say &quothi&quot\"");
  Call("LISTLOADFROMFILE", "\"r\",\"r.txt\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"R\","), "-1") << "a second list is made with CREATESLIST first";
  Call("CREATESLIST", "\"R\",");
  Call("LISTLOADFROMFILE", "\"r\",\"r.txt\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"R\","), "1");
}

TEST_F(ListCommands, TimersStartByTheirExactNameAndQueueTheirCalls) {
  Call("CREATENEWTIMER", "\"T1 1000 RUN://Tick(%a b%)\",");
  ASSERT_TRUE(view.timers);
  ASSERT_EQ(view.timers->Count(), 1);
  EXPECT_FALSE(view.timers->Items(0).Enabled());
  // The timer name is compared exactly, case included, so t1 starts nothing. Spaces around the
  // name are trimmed, as the next start shows.
  Call("STARTTIMER", "\"t1\",");
  clock.Advance(1000);
  EXPECT_TRUE(Take().empty());
  Call("STARTTIMER", "\" T1 \",");
  clock.Advance(1000);
  EXPECT_EQ(Take(), CallLog{"view request RUNSCRIPT Tick(%a b%)"});
  Call("CHANGEINTERVAL", "\"T1 300\",");
  // Changing the interval leaves the running timer enabled.
  EXPECT_TRUE(view.timers->Items(0).Enabled());
  EXPECT_EQ(view.timers->Items(0).Interval(), 300);
  Call("STOPTIMER", "\"T1\",");
  clock.Advance(1000);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ListCommands, OnlyRunCallsOfTimersAreQueued) {
  Call("CREATENEWTIMER", "\"T 10 PLAY x\",");
  Call("CREATENEWTIMER", "\"U 0 RUN://Never\",");
  Call("STARTTIMER", "\"T\",");
  Call("STARTTIMER", "\"U\",");
  clock.Advance(100);
  EXPECT_TRUE(Take().empty());
  // An interval that is no number, or none at all, is a conversion error.
  EXPECT_THROW(Call("CREATENEWTIMER", "\"T x RUN://A\","), EConvertError);
  EXPECT_THROW(Call("CREATENEWTIMER", "\"T\","), EConvertError);
}

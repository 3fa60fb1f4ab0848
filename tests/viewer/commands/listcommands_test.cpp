// The commands on the page's named string lists and timers.
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "command_fixture.h"

using ListCommands = CommandTest;
// The lists that go with the view's page, and the timers whose calls the
// view queues.
using ListCommandsOnTheView = ViewCommandTest;

TEST_F(ListCommands, ListsHoldLinesWithCommas) {
  EXPECT_EQ(Call("GETLISTCOUNT", "\"L\","), "-1");
  EXPECT_EQ(Call("GETLISTSTRING", "\"L\",0,"), "\"\"");
  Call("ADDLISTSTRING", "\"L\",\"lost\",");
  Call("CREATESLIST", "\"L\",");
  Call("ADDLISTSTRING", "\"L\",\"a,b\",");
  Call("ADDLISTSTRING", "\"l\", \"c\" ,");
  Call("addliststring", "\"L\",\"d\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"l\","), "2");
  EXPECT_EQ(Call("GETLISTSTRING", "\"L\",0,"), "\"a,b\"");
  Call("SETLISTSTRING", "\"L\",1,\"x, y\",");
  Call("SETLISTSTRING", "\"L\",2,\"z\",");
  EXPECT_EQ(Call("GETLISTSTRING", "\"L\",1,"), "\"x, y\"");
  EXPECT_EQ(Call("GETLISTSTRING", "\"L\",2,"), "\"\"");
  Call("CREATESLIST", "\"l\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"L\","), "2") << "an existing list keeps its lines";
  EXPECT_THROW(Call("GETLISTSTRING", "\"L\",\"one\","), EConvertError);
  Call("CLEARLIST", "\"L\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"L\","), "0");
}

TEST_F(ListCommandsOnTheView, ListsLoadFromTheBookAndGoWithThePage) {
  WriteBook(install.path() / "data/b.zvk",
            {{"index.txt", "page"}, {"q.txt", "first\r\nsay \"hi\"\r\n"}, {"r.txt", "r1\r\n"}});
  viewer->OpenBookFile(Path("data\\b.zvk"));
  Call("LISTLOADFROMFILE", "\"q\",\"q.txt\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"Q\","), "2");
  EXPECT_EQ(Call("GETLISTSTRING", "\"Q\",1,"), "\"say &quothi&quot\"");
  Call("LISTLOADFROMFILE", "\"r\",\"r.txt\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"R\","), "-1") << "a second list is made with CREATESLIST first";
  Call("CREATESLIST", "\"R\",");
  Call("LISTLOADFROMFILE", "\"r\",\"r.txt\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"R\","), "1");
  viewer->OpenBookFile(Path("data\\b.zvk"));
  EXPECT_EQ(Call("GETLISTCOUNT", "\"Q\","), "-1");
}

TEST_F(ListCommandsOnTheView, TimersStartByTheirExactNameAndQueueTheirCalls) {
  Call("CREATENEWTIMER", "\"T1 1000 RUN://Tick(%a b%)\",");
  ASSERT_TRUE(viewer->Timers());
  ASSERT_EQ(viewer->Timers()->Count(), 1);
  EXPECT_FALSE(viewer->Timers()->Items(0).Enabled());
  Call("STARTTIMER", "\"t1\",");
  clock.Advance(1000);
  EXPECT_EQ(viewer->Requests().Pending(), "");
  Call("STARTTIMER", "\" T1 \",");
  clock.Advance(1000);
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT Tick(%a b%)");
  viewer->Requests().ClearPending();
  Call("CHANGEINTERVAL", "\"T1 300\",");
  EXPECT_TRUE(viewer->Timers()->Items(0).Enabled());
  EXPECT_EQ(viewer->Timers()->Items(0).Interval(), 300);
  Call("STOPTIMER", "\"T1\",");
  clock.Advance(1000);
  EXPECT_EQ(viewer->Requests().Pending(), "");
}

TEST_F(ListCommandsOnTheView, OnlyRunCallsOfTimersAreQueued) {
  Call("CREATENEWTIMER", "\"T 10 PLAY x\",");
  Call("CREATENEWTIMER", "\"U 0 RUN://Never\",");
  Call("STARTTIMER", "\"T\",");
  Call("STARTTIMER", "\"U\",");
  clock.Advance(100);
  EXPECT_EQ(viewer->Requests().Pending(), "");
  EXPECT_THROW(Call("CREATENEWTIMER", "\"T x RUN://A\","), EConvertError);
  EXPECT_THROW(Call("CREATENEWTIMER", "\"T\","), EConvertError);
}

// Page blocks: variable declarations, routines registered once, blocks run
// at layout with their printed text in their place, style sheets and
// framesets.
#include <gtest/gtest.h>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/settings.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "platform/fakes/fakedialogs.h"
#include "script/programbody.h"
#include "script/stepbudget.h"
#include "script/values/vars.h"
#include "viewer/objects/objectfactory.h"
#include "viewer_harness.h"

namespace {

// Type code and array size of a global of the page's program; -1, -1 when
// it has none.
std::pair<int, int> Declared(TestViewer& viewer, const std::string& name) {
  TVars& vars = viewer.Script().Program().Globals();
  for (int i = 0; i < vars.Count(); ++i) {
    std::string entry;
    int type = vars.GetEntry(i, entry);
    if (entry == name) return {type, vars.ArrayX(name)};
  }
  return {-1, -1};
}

// The text of the page's runs, in order.
std::string ShownText(const TDOCViewer& viewer) {
  std::string text;
  for (int i = 0; i < viewer.Page().Content().Count(); ++i)
    for (const TSelfObject& block : viewer.Page().Content().Items(i).Blocks())
      if (block.Run) text += block.Run->Text();
  return text;
}

}  // namespace

TEST_F(ViewerTest, VariableSectionsDeclareTheirNamesWithTheirTypes) {
  struct Case {
    const char* block;
    std::vector<std::pair<std::string, std::pair<int, int>>> declared;
  } cases[] = {
      {"VAR a,b: INTEGER; s: STRING;", {{"A", {2, -1}}, {"B", {2, -1}}, {"S", {1, -1}}}},
      {"x: array[5] of string; n: integer;", {{"X", {6, 5}}, {"N", {2, -1}}}},
      {"var r: real; f: Boolean; q: array[3] of real;", {{"R", {3, -1}}, {"F", {0, -1}}, {"Q", {5, 3}}}},
      // A type word of no known type leaves its names for the next group.
      {"var u: word; v: integer;", {{"U", {2, -1}}, {"V", {2, -1}}}},
  };
  for (const Case& c : cases) {
    viewer->StartLoad(std::string(":<SCRIPT>") + c.block + "</SCRIPT>page");
    for (const auto& [name, shape] : c.declared) EXPECT_EQ(Declared(*viewer, name), shape) << c.block << " " << name;
  }
}

TEST_F(ViewerTest, BeginAtALineEndIsNotCodeBecauseLinesJoinWithoutBlanks) {
  install.write("run.txt", "<SCRIPT>var n: integer;</SCRIPT><SCRIPT>BEGIN n := 5; end;</SCRIPT>page");
  install.write("joined.txt", "<SCRIPT>var n: integer;</SCRIPT><SCRIPT>BEGIN\r\nn := 5;\r\nend;</SCRIPT>page");
  viewer->OpenLocalPage(Path("run.txt"), PathOrigin::Page);
  EXPECT_EQ(Var("N"), "5");
  viewer->OpenLocalPage(Path("joined.txt"), PathOrigin::Page);
  EXPECT_EQ(Var("N"), "0");
}

TEST_F(ViewerTest, RoutinesRegisterOnceAndRunBlocksRunAtEveryLayout) {
  viewer->StartLoad(
      ":<SCRIPT>var n: integer;</SCRIPT>"
      "<SCRIPT>procedure Bump; begin n := n + 1; end; procedure Twice; begin Bump; Bump; end;</SCRIPT>"
      "<SCRIPT>begin Bump; end;</SCRIPT>page");
  EXPECT_EQ(Var("N"), "1");
  EXPECT_EQ(viewer->Script().Routines().Count(), 1);
  int blocks = viewer->Script().Program().RoutineCount();
  EXPECT_EQ(blocks, 2);

  viewer->Relayout();
  EXPECT_EQ(Var("N"), "2");
  EXPECT_EQ(viewer->Script().Routines().Count(), 1);
  EXPECT_EQ(viewer->Script().Program().RoutineCount(), blocks);

  // The block is registered under its first routine only: a call text can
  // name that one, not the other.
  viewer->RunScriptCall("Twice");
  EXPECT_EQ(Var("N"), "2");
  viewer->RunScriptCall("Bump");
  EXPECT_EQ(Var("N"), "3");
}

TEST_F(ViewerTest, WhatABlockPrintsTakesItsPlace) {
  struct Case {
    const char* page;
    const char* shown;
  } cases[] = {
      {"a<SCRIPT>var s: string; begin s := \"<B>x</B>\"; ECHO(s); end;</SCRIPT>b", "axb"},
      {"a<SCRIPT>var s: string; begin s := \"&#401&#41\"; ECHO(s); s := \"2\"; ECHO(s); end;</SCRIPT>b", "a(1)2b"},
      {"a<SCRIPT>var n: integer; begin n := 1; end;</SCRIPT>b", "ab"},
      // A block that fails keeps what it printed before, and the page goes
      // on.
      {"a<SCRIPT>var s: string; n: integer; begin s := \"x\"; ECHO(s); n := 1 div 0; end;</SCRIPT>b", "axb"},
  };
  for (const Case& c : cases) {
    viewer->StartLoad(std::string(":") + c.page);
    EXPECT_EQ(ShownText(*viewer), c.shown) << c.page;
  }
}

TEST_F(ViewerTest, StyleBlocksLoseTheirCommentsBeforeTheyAreRead) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> quiet(dialogs);
  viewer->StartLoad(":<STYLE type=\"text/css\">/* { a note */ A.menu{COLOR:#FF0000}</STYLE>page");
  TLinkStyle* style = nullptr;
  viewer->FindStyle("menu", style);
  EXPECT_NE(style, nullptr);
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(ViewerTest, AFramesetBecomesARequestForTheHost) {
  viewer->StartLoad(":before<FRAMESET COLS=\"50%,*\"><FRAME SRC=\"a.txt\"></FRAMESET>after");
  ASSERT_TRUE(viewer->Requests().Pending().starts_with("FRAME FRAMESET")) << viewer->Requests().Pending();
  host.clear();
  clock.Advance(5);
  ASSERT_EQ(host.size(), 1u);
  EXPECT_TRUE(host[0].starts_with("FRAME FRAMESET")) << host[0];
  EXPECT_TRUE(viewer->Requests().Pending().empty());
}

TEST_F(ViewerTest, CallTextsBindTheirArgumentsToTheRoutinesParameters) {
  viewer->StartLoad(
      ":<SCRIPT>var a: integer; t: string;</SCRIPT>"
      "<SCRIPT>procedure Go(x: integer; s: string); begin a := x; t := s; end;</SCRIPT>page");
  struct Case {
    const char* call;
    const char* a;
    const char* t;
  } cases[] = {
      {"Go(5,%hello%)", "5", "hello"},
      // One value for two parameters goes to both.
      {"Go(7)", "7", "7"},
      {"  Go( 8 ,%a b%) ", "8", "a b"},
  };
  for (const Case& c : cases) {
    viewer->RunScriptCall(c.call);
    EXPECT_EQ(Var("A"), c.a) << c.call;
    EXPECT_EQ(Var("T"), std::string("\"") + c.t + "\"") << c.call;
  }
  // An unknown routine does nothing.
  viewer->RunScriptCall("Stop(1)");
  EXPECT_EQ(Var("A"), "8");
}

// The blocks of one page load share one step budget: three endless loops
// together run no longer than one.
TEST_F(ViewerTest, TheBlocksOfAPageLoadShareOneStepBudget) {
  settings::Set(limits::kWorkStepsSetting, "3000");
  std::string page = "<SCRIPT>var a,b,c: integer;</SCRIPT>";
  for (const char* name : {"a", "b", "c"})
    page += std::string("<SCRIPT>BEGIN while true do begin ") + name + " := " + name + " + 1; end; end;</SCRIPT>";
  install.write("loops.txt", page + "page");
  viewer->OpenLocalPage(Path("loops.txt"), PathOrigin::Page);
  settings::Reset();
  const int a = std::stoi(Var("A")), b = std::stoi(Var("B")), c = std::stoi(Var("C"));
  EXPECT_GT(a, 0);
  EXPECT_EQ(c, 0) << "the first loop spent the load's budget";
  EXPECT_LT(a + b + c, 1000);
}

// Making a board costs the page's work: a page of many boards makes as
// many as its load can pay for.
TEST_F(ViewerTest, APageMakesNoMoreBoardsThanItsLoadPaysFor) {
  settings::Set(limits::kWorkStepsSetting, std::to_string(10 * limits::kBoardSteps));
  std::string page = ":";
  for (int i = 0; i < 40; ++i)
    page += "<BOARDSHOW NAME=\"b" + std::to_string(i) + "\" WIDTH=200 HEIGHT=200></BOARDSHOW>";
  viewer->StartLoad(page + "page");
  settings::Reset();
  EXPECT_GE(viewer->Page().Objects().Count(), 5);
  EXPECT_LE(viewer->Page().Objects().Count(), 10);
}

// A script request that a timer's tick posts runs with a tick's budget,
// not a page load's: a fast timer re-running a loop leaves the reader
// time between its ticks, and a timer that runs out of it stops.
TEST_F(ViewerTest, ARequestATimerPostsRunsWithATicksBudget) {
  settings::Set(limits::kWorkStepsSetting, "100000");
  install.write("timer.txt",
                "<SCRIPT>var i, n: integer;</SCRIPT>"
                "<SCRIPT>procedure spin; begin n := n + 1; while true do begin i := i + 1; end; end;</SCRIPT>"
                "<SCRIPT>BEGIN CREATENEWTIMER(\"T1 10 RUN://spin\"); STARTTIMER(\"T1\"); END;</SCRIPT>page");
  viewer->OpenLocalPage(Path("timer.txt"), PathOrigin::Page);
  for (int i = 0; i < 20 && Var("N") == "0"; ++i) clock.Advance(10);
  const std::int64_t tick = ScriptWorkScope::TickSteps();
  ASSERT_EQ(Var("N"), "1");
  EXPECT_GT(std::stoi(Var("I")), 0);
  EXPECT_LE(std::stoi(Var("I")), tick);
  // The timer ran out of a tick's budget and stopped: it would every time.
  for (int i = 0; i < 20; ++i) clock.Advance(10);
  settings::Reset();
  EXPECT_EQ(Var("N"), "1");
}

// The requests a timer's ticks post take their steps from the reader's
// window for recurring work: a fast timer re-running a loop runs it once a
// second, cut short by the window, and goes on ticking.
TEST_F(ViewerTest, ARequestATimerPostsTakesItsStepsFromTheReadersWindow) {
  limits::ReaderShares window(limits::RateWindow(1000, 1000), limits::RateWindow(0, 1));
  ScopedService<limits::ReaderShares> windowGuard(window);
  settings::Set(limits::kWorkStepsSetting, "100000");
  install.write("timer.txt",
                "<SCRIPT>var i, n: integer;</SCRIPT>"
                "<SCRIPT>procedure spin; begin n := n + 1; while true do begin i := i + 1; end; end;</SCRIPT>"
                "<SCRIPT>BEGIN CREATENEWTIMER(\"T1 10 RUN://spin\"); STARTTIMER(\"T1\"); END;</SCRIPT>page");
  viewer->OpenLocalPage(Path("timer.txt"), PathOrigin::Page);
  ASSERT_LT(1000, ScriptWorkScope::TickSteps()) << "the window cuts the ticks short";
  for (int i = 0; i < 300; ++i) clock.Advance(10);
  settings::Reset();
  const int runs = std::stoi(Var("N"));
  EXPECT_GE(runs, 2);
  EXPECT_LE(runs, 4);
  EXPECT_LE(std::stoi(Var("I")), runs * 1000);
}

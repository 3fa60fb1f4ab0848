// The account of the page's work: what a tick, a load or a click posts runs
// on its account, so that a chain of requests ends with it whatever it
// posts or writes; the queue a page fills is bounded, other work's requests
// still run, and a tick works off as many queued requests as its allowance
// takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/messagenames.h"
#include "base/settings.h"
#include "net/goserver/recordgrid.h"
#include "net/goserver/treatemessage.h"
#include "platform/fakes/fakeaudiodevice.h"
#include "script/programbody.h"
#include "script/stepbudget.h"
#include "sound/soundlibraries.h"
#include "support/loopback_server.h"
#include "support/ogg_fixture.h"
#include "viewer_harness.h"

namespace {

class WorkTest : public ViewerTest {
protected:
  ~WorkTest() override { settings::Reset(); }

  int Int(const std::string& name) { return std::stoi(Var(name)); }
  void Open(const std::string& page) {
    install.write("work.txt", page + "page");
    viewer->OpenLocalPage(Path("work.txt"), PathOrigin::Page);
  }
  // The bytes of the files the page wrote into data\.
  std::uintmax_t Written() const {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(paths::HostPath("data")))
      if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
  }
};

// f counts and posts itself twice: without an account that the chain
// shares, every link would run with a budget of its own and the chain would
// double for ever.
constexpr char kChain[] =
    "<SCRIPT>var runs, i: integer;</SCRIPT>"
    "<SCRIPT>procedure f; begin runs := runs + 1; SENDOUTMSG(\"RUN://f()\"); SENDOUTMSG(\"RUN://f()\"); "
    "i := 0; while i < 3000 do begin i := i + 1; end; end;</SCRIPT>"
    "<SCRIPT>var clicks: integer;</SCRIPT><SCRIPT>procedure clicked; begin clicks := clicks + 1; end;</SCRIPT>";

// The page's player grid, which the client fills: nothing to show here.
struct QuietGrid : TRecordGrid {
  void AddData(const std::string&, bool) override {}
  bool DeleteNode(const std::string&, const std::string&) override { return true; }
  void ChangeNodeByAttName(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void ListComplete() override {}
};

}  // namespace

// The chain that a timer's tick starts draws on the tick's account: it ends
// once that is spent, and the timer, whose ticks would all run out, stops.
TEST_F(WorkTest, AChainThatATickPostsEndsWithTheTicksAccount) {
  settings::Set(limits::kWorkStepsSetting, "1000000");
  const std::int64_t tick = ScriptWorkScope::TickSteps();
  Open(std::string(kChain) + "<SCRIPT>BEGIN CREATENEWTIMER(\"T1 100 RUN://f()\"); STARTTIMER(\"T1\"); END;</SCRIPT>");
  clock.Advance(15'000);
  const int runs = Int("RUNS");
  EXPECT_GE(runs, 2);
  EXPECT_LE(runs, tick / 3000 + 1) << "every link's loop drew on the one tick's steps";
  EXPECT_FALSE(viewer->Requests().Ticking());
  EXPECT_EQ(viewer->Requests().WaitingCount(), 0u);
}

// A chain that a page load starts draws on the load's account; the queue
// never stalls for the others: a click behind the chain still runs.
TEST_F(WorkTest, AChainThatALoadPostsEndsAndAClickBehindItRuns) {
  settings::Set(limits::kWorkStepsSetting, "100000");
  Open(std::string(kChain) + "<SCRIPT>BEGIN SENDOUTMSG(\"RUN://f()\"); END;</SCRIPT>");
  std::string click = "RUN://clicked()";
  viewer->HandleLink(click);
  clock.Advance(15'000);
  EXPECT_LE(Int("RUNS"), 100000 / 3000 + 1);
  EXPECT_EQ(Int("CLICKS"), 1);
  EXPECT_FALSE(viewer->Requests().Ticking());
}

// What a chain writes is charged to its account: the link that would pass
// the bytes one piece of work may write is refused, the chain ends and the
// timer stops, far below what it asked to write.
TEST_F(WorkTest, WhatAChainWritesEndsItPastTheBytesOfItsWork) {
  limits::ReaderShares shares(limits::RateWindow(0, 1000), limits::RateWindow(4 << 20, 60'000), 1 << 20);
  ScopedService<limits::ReaderShares> sharesGuard(shares);
  Open(
      "<SCRIPT>var runs, k: integer; name, s: string; L: array[1] of string;</SCRIPT>"
      "<SCRIPT>procedure f; begin runs := runs + 1; k := 0; while k < 5 do begin "
      "name := \"w\" + INTTOSTR(runs) + \"_\" + INTTOSTR(k) + \".txt\"; EXTRASAVETOFILE(L, name); k := k + 1; end; "
      "SENDOUTMSG(\"RUN://f()\"); SENDOUTMSG(\"RUN://f()\"); end;</SCRIPT>"
      "<SCRIPT>BEGIN s := \"x\"; k := 0; while k < 16 do begin s := s + s; k := k + 1; end; L[0] := s; "
      "CREATENEWTIMER(\"T1 100 RUN://f()\"); STARTTIMER(\"T1\"); END;</SCRIPT>");
  clock.Advance(15'000);
  // Files of 64 KiB, five a link: sixteen fit the work's megabyte.
  EXPECT_GT(Written(), 0u);
  EXPECT_LE(Written(), std::uintmax_t{1} << 20);
  EXPECT_LE(Int("RUNS"), 4);
  EXPECT_FALSE(viewer->Requests().Ticking());
}

// A piece of work leaves at most so many requests waiting; posting more is
// refused, which ends its script.
TEST_F(WorkTest, TheRequestsAPieceOfWorkLeavesWaitingAreBounded) {
  Open(
      "<SCRIPT>var posted: integer;</SCRIPT>"
      "<SCRIPT>procedure g; begin end;</SCRIPT>"
      "<SCRIPT>BEGIN while true do begin SENDOUTMSG(\"RUN://g()\"); posted := posted + 1; end; END;</SCRIPT>");
  EXPECT_EQ(viewer->Requests().WaitingCount() + 1, static_cast<std::size_t>(limits::kQueuedRequestsOfWork));
  EXPECT_EQ(Int("POSTED"), limits::kQueuedRequestsOfWork);
}

// A tick runs queued script requests one after another while its allowance
// lasts: thousands of events are worked off in some ticks, in order.
TEST_F(WorkTest, ATickRunsTheQueuedRequestsItsAllowanceTakes) {
  Open(
      "<SCRIPT>var n, last, order: integer;</SCRIPT>"
      "<SCRIPT>procedure ev(k: integer); begin n := n + 1; if k <> last + 1 then order := order + 1; "
      "last := k; end;</SCRIPT>");
  constexpr int kEvents = 5000;
  for (int k = 1; k <= kEvents; ++k) viewer->PostRequest("RUNSCRIPT ev(" + std::to_string(k) + ")");
  int ticks = 0;
  while (viewer->Requests().Ticking() && ticks < kEvents) {
    clock.Advance(5);
    ++ticks;
  }
  EXPECT_EQ(Int("N"), kEvents);
  EXPECT_EQ(Int("ORDER"), 0) << "in the order posted";
  EXPECT_LE(ticks, kEvents * limits::kRequestSteps / limits::kQueueTickSteps + 1);
}

// While a Go server's list of 20,000 players arrives, each line one event
// for the page, a click behind them reaches the server within a second of
// queue ticks, and every event reaches the page, in order.
TEST_F(WorkTest, AClickReachesTheServerWhileAListOfThousandsOfPlayersArrives) {
  constexpr int kPlayers = 20'000;
  LoopbackServer server;
  server.ServeAs("go.test:7000");
  std::string list = "210003 --start--\r\n";
  for (int k = 0; k < kPlayers; ++k)
    list += "210003 p" + std::to_string(k) + " Player" + std::to_string(k) + " 1200 5d 10 3 2 CHN p1 0 5 1\r\n";
  list += "210003 --stop--\r\n";
  server.OnAccept = [&](int c) { server.Send(c, list); };
  Open(
      "<SCRIPT>var n, players, picked: integer; line: string;</SCRIPT>"
      "<SCRIPT>procedure OnServerMessage(m: string); begin n := n + 1; "
      "if m = \"SU 1\" then players := players + 1; end;</SCRIPT>"
      // A call statement passes its arguments as written, so the line is
      // made in a variable first, as books do.
      "<SCRIPT>procedure pick(g: integer); begin picked := n; line := \"observe \" + INTTOSTR(g); "
      "SERVERWRITE(line); end;</SCRIPT>"
      "<SCRIPT>BEGIN CREATESERVERSOCKET(); SETHOST(\"go.test\"); SETPORT(7000); SERVERCONNECT(); END;</SCRIPT>");
  QuietGrid grid;
  ASSERT_NE(viewer->GameServer(), nullptr);
  viewer->GameServer()->PlayerGrid = &grid;
  // Taking in the list is not what is measured: a sanitizer build on a busy
  // machine can take over a minute for it, so the wait only guards a hang.
  ASSERT_TRUE(SpinUntil([&] { return viewer->Requests().WaitingCount() >= kPlayers; }, 300'000));

  std::string click = "RUN://pick(7)";
  viewer->HandleLink(click);
  int ticks = 0;
  while (Int("PICKED") == 0 && ticks < 2 * kPlayers) {
    clock.Advance(5);
    ++ticks;
  }
  EXPECT_LE(ticks, 200) << "a second of 5 ms ticks";
  EXPECT_EQ(Int("PLAYERS"), kPlayers);
  EXPECT_EQ(Int("PICKED"), Int("N")) << "every event before the click reached the page first";
  EXPECT_TRUE(SpinUntil([&] { return server.Received(0).find("observe 7") != std::string::npos; }));
}

// Events from outside page work share the reader's steps for them each
// second: a handler that loops at every event is held to that share, and
// every event still reaches the page, in order.
TEST_F(WorkTest, OutsideEventsShareTheReadersStepsForThemEachSecond) {
  limits::ReaderShares shares(limits::RateWindow(0, 1000), limits::RateWindow(0, 60'000), 0,
                              limits::RateWindow(100'000, 1000));
  ScopedService<limits::ReaderShares> sharesGuard(shares);
  Open(
      "<SCRIPT>var n, last, order, i: integer;</SCRIPT>"
      "<SCRIPT>procedure ev(k: integer); begin n := n + 1; if k <> last + 1 then order := order + 1; "
      "last := k; i := 0; while i < 10000 do begin i := i + 1; end; end;</SCRIPT>");
  for (int k = 1; k <= 20; ++k) viewer->PostRequest("RUNSCRIPT ev(" + std::to_string(k) + ")");
  clock.Advance(900);
  EXPECT_LE(Int("N"), 6) << "some 20,000 steps an event, 100,000 a second";
  clock.Advance(10'000);
  EXPECT_EQ(Int("N"), 20);
  EXPECT_EQ(Int("ORDER"), 0);
}

// The end of a sound that page work played is that work's own: a page
// whose handler plays the sound again at every end draws on the one account
// of the work that played it first, as a chain of posts would, and ends
// with it instead of taking a fresh budget at every end.
TEST_F(WorkTest, ASoundThatAPageReplaysAtItsEndEndsWithTheWorkThatPlayedIt) {
  FakeAudioDevice device;
  ScopedService<AudioDevice> useDevice(device);
  for (const char* name : kSoundLibraryFiles) install.write(std::string("system/") + name, "");
  MakeViewer();
  install.write("t.ogg", EncodeOggTone(800, 8000, 1));
  settings::Set(limits::kWorkStepsSetting, "100000");
  Open(
      "<SCRIPT>var runs, i: integer;</SCRIPT>"
      "<SCRIPT>procedure WhenSoundDone(k: integer); begin runs := runs + 1; "
      "i := 0; while i < 3000 do begin i := i + 1; end; PLAYSOUND(\"t.ogg\"); end;</SCRIPT>"
      "<SCRIPT>BEGIN PLAYSOUND(\"t.ogg\"); END;</SCRIPT>");
  clock.Advance(15'000);
  EXPECT_GE(Int("RUNS"), 2);
  EXPECT_LE(Int("RUNS"), 100000 / 3000 + 1) << "every end's loop drew on the one load's steps";
  EXPECT_LE(device.Playbacks.size(), 100000u / 3000 + 2);
  viewer.reset();  // its player's output goes before the device
}

// A page whose block asks the window for another size at every layout has
// the view laid out again, and its blocks run again, once the size comes:
// that layout is the page's own work, run on the account of the work that
// asked, so that a page alternating two sizes, or widening the window a
// little at every layout, ends with that account rather than taking a
// whole budget at every resize.
TEST_F(WorkTest, ALayoutAfterAResizeThePageAskedForRunsOnTheWorkThatAsked) {
  settings::Set(limits::kWorkStepsSetting, "100000");
  const char* asks[] = {
      "if runs mod 2 = 0 then s := \"<CANSIZE><FIXWINDOW 500 300>\" else s := \"<CANSIZE><FIXWINDOW 600 320>\";",
      "s := \"<WINDOW_MIN_WIDTH \" + inttostr(500 + runs) + \">\";"};
  // The host answers a size other than the view's, as the main window does.
  viewer->OnSendMessage = [this](std::string& msg) {
    host.push_back(msg);
    int width = 0, height = 0;
    if ((std::sscanf(msg.c_str(), "FIXWINDOW %d %d", &width, &height) == 2 &&
         (width != viewer->Width() || height != viewer->Height())) ||
        (std::sscanf(msg.c_str(), "MINWIDTH %d", &width) == 1 && width > viewer->Width()))
      msg = messagenames::NewSizeAnswer;
  };
  for (const char* ask : asks) {
    SCOPED_TRACE(ask);
    viewer->SetBounds(0, 0, kWidth, kHeight);
    host.clear();
    Open(std::string("<SCRIPT>var runs, i: integer; s: string;</SCRIPT>"
                     "<SCRIPT>begin runs := runs + 1; i := 0; while i < 3000 do begin i := i + 1; end; ") +
         ask + " ECHO(s); end;</SCRIPT>");
    const int loaded = Int("RUNS");
    // The host gives the view the size asked for, as the main window does.
    for (int round = 0; round < 200; ++round) {
      int width = viewer->Width(), height = viewer->Height();
      const bool asked = std::any_of(host.begin(), host.end(), [&](const std::string& msg) {
        return std::sscanf(msg.c_str(), "FIXWINDOW %d %d", &width, &height) == 2 ||
               std::sscanf(msg.c_str(), "MINWIDTH %d", &width) == 1;
      });
      if (!asked) break;
      host.clear();
      viewer->SetBounds(0, 0, width, height);
      viewer->Repaint();
    }
    EXPECT_GE(Int("RUNS") - loaded, 2);
    EXPECT_LE(Int("RUNS") - loaded, 100000 / 3000) << "every layout's loop drew on the one load's steps";

    // A person's resize is the person's: the page is laid out again on a
    // budget of its own.
    const int runs = Int("RUNS");
    host.clear();
    viewer->SetBounds(0, 0, 450, 280);
    viewer->Repaint();
    EXPECT_EQ(Int("RUNS"), runs + 1);
  }
}

// A window text that the host leaves without a new size keeps nothing of
// the work that sent it: a size that a person makes later is laid out on a
// budget of its own, and the page's blocks run to their end rather than
// stopping on what the load left.
TEST_F(WorkTest, AResizeAfterAWindowTextThatLeftTheSizeIsLaidOutOnABudgetOfItsOwn) {
  settings::Set(limits::kWorkStepsSetting, "100000");
  int before = 0;
  for (const char* text : {"FIXWINDOW 300 200", "MAXIMIZE", "HIDEINFOPANEL", "NOBORDER", "MINWIDTH 100"}) {
    SCOPED_TRACE(text);
    viewer->SetBounds(0, 0, kWidth, kHeight);
    Open(std::string("<SCRIPT>var done, i: integer;</SCRIPT>"
                     "<SCRIPT>begin i := 0; while i < 20000 do begin i := i + 1; end; done := done + 1; "
                     "SENDOUTMSG(\"") +
         text + "\"); end;</SCRIPT>");
    const int loaded = Int("DONE");
    ASSERT_GT(loaded, before) << "the load's block runs to its end";
    viewer->SetBounds(0, 0, 450, 280);
    viewer->Repaint();
    EXPECT_EQ(Int("DONE"), loaded + 1);
    before = Int("DONE");
  }
}

// A new size that the host said its window takes is the work's while the
// desktop may still be giving it, once the reader takes events again after
// the work however long that held it; one that the desktop never gives (a
// maximise or a new frame that it refuses) is not waited for long: a size
// that a person makes later is laid out on a budget of its own, and the
// page's blocks run to their end rather than stopping on what the load
// left.
TEST_F(WorkTest, ASizeTheDesktopNeverGivesIsWaitedForOnlyAWhile) {
  settings::Set(limits::kWorkStepsSetting, "100000");
  viewer->OnSendMessage = [this](std::string& msg) {
    host.push_back(msg);
    if (msg == "MAXIMIZE" || msg == "NOBORDER") msg = messagenames::NewSizeAnswer;
  };
  const struct {
    const char* text;
    int laterMs;       // when the next size comes
    bool worksLayout;  // it is laid out on what the load left
  } cases[] = {
      {"MAXIMIZE", TDOCViewer::kSizeWaitMs, true},
      {"MAXIMIZE", 5000, false},
      {"NOBORDER", 5000, false},
  };
  int before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.laterMs));
    viewer->SetBounds(0, 0, kWidth, kHeight);
    viewer->Repaint();
    Open(std::string("<SCRIPT>var done, i: integer;</SCRIPT>"
                     "<SCRIPT>begin i := 0; while i < 20000 do begin i := i + 1; end; done := done + 1; "
                     "SENDOUTMSG(\"") +
         c.text + "\"); end;</SCRIPT>");
    const int loaded = Int("DONE");
    ASSERT_GT(loaded, before) << "the load's block runs to its end";
    clock.Advance(c.laterMs);
    viewer->SetBounds(0, 0, 450, 280);
    viewer->Repaint();
    EXPECT_EQ(Int("DONE"), c.worksLayout ? loaded : loaded + 1);
    before = Int("DONE");
  }
}

// Shape animation under the fake clock (10 ms a tick), the messages to
// the host, and pointer input.
#include "pageobjects/shapes/vgshap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/service.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "platform/drawbudget.h"
#include "shapehost.h"

namespace {

// Shape "s" with item "b": box (10, 20, 30, 40), mode and period as given.
std::string Requester(int mode, int period) {
  return "<NEWITEM IDNAME=b X=10 Y=20 WIDTH=30 HEIGHT=40 SELFWIDTH=30 SELFHEIGHT=40 ANIMATIONMODE=" + IntToStr(mode) +
         " ANIMATIOND=" + IntToStr(period) + ">\n0 #FFFFFF\n</NEWITEM>";
}

// One item playing a looped frame list that turns a 20 x 20 square from red
// to blue every 10 ms, on the host's canvas.
void LoadBlinkingShape(ShapeHost& host) {
  host.members = {{"list", "<AUTOPLAY>\n<LOOP>\n0 f0\n10 f1\n20 f0\n"},
                  {"f0", "2 #FF0000\n207 0 0 20 20"},
                  {"f1", "2 #0000FF\n207 0 0 20 20"}};
  host.Load("<NEWITEM IDNAME=a>\n<ANI>\nlist\n</ANI>\n</NEWITEM>");
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
}

// The ticks (counted from 1) at which the host got a message.
std::vector<int> TicksWithMessages(ShapeHost& host, int ticks) {
  std::vector<int> at;
  for (int tick = 1; tick <= ticks; ++tick) {
    std::size_t before = host.sent.size();
    host.clock.Advance(10);
    if (host.sent.size() > before) at.push_back(tick);
  }
  return at;
}

TEST(ShapeAnimation, RequestsGoOutOnceAPeriodWithinItsWindow) {
  const struct {
    int period;
    std::vector<int> ticks;
  } cases[] = {
      {100, {9, 18, 27}},
      {20,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
      {25,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
      {26, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
      {5, {}},
      {0, {}},
  };
  for (const auto& c : cases) {
    ShapeHost host;
    host.shape.Name = "s";
    host.Load(Requester(1, c.period));
    EXPECT_EQ(TicksWithMessages(host, 30), c.ticks) << c.period;
    if (!c.ticks.empty()) {
      EXPECT_EQ(host.sent.front(), "CHANGE s b 1 10 20 30 40");
    }
  }
}

TEST(ShapeAnimation, RepliesChangeTheItemOrItsMode) {
  ShapeHost host;
  host.Load(Requester(1, 20));
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  TSingleDrawItem& b = host.Item("b");

  // Without a name the shape is NONAME; a new box repaints at once.
  host.replies["CHANGE NONAME b 1 10 20 30 40"] = "B 11 21 31 41";
  int paints = host.paints;
  host.clock.Advance(10);
  EXPECT_EQ(host.sent.back(), "CHANGE NONAME b 1 10 20 30 40");
  EXPECT_EQ((std::vector<int>{b.X, b.Y, b.WIDTH, b.HEIGHT}), (std::vector<int>{11, 21, 31, 41}));
  EXPECT_GT(host.paints, paints);

  // Another item's name or an empty reply changes nothing.
  host.replies["CHANGE NONAME b 1 11 21 31 41"] = "c 1 2 3 4";
  host.clock.Advance(10);
  host.replies["CHANGE NONAME b 1 11 21 31 41"] = "";
  host.clock.Advance(10);
  EXPECT_EQ(b.X, 11);

  // CHM turns the mode without moving the box; mode 2 asks for the alpha.
  host.replies["CHANGE NONAME b 1 11 21 31 41"] = "b CHM 2";
  host.clock.Advance(10);
  EXPECT_EQ(b.ANIMATIONMODE, 2);
  EXPECT_EQ(b.X, 11);
  host.replies["CHANGE NONAME b 2 1"] = "b 0.25";
  host.clock.Advance(10);
  EXPECT_DOUBLE_EQ(b.MasterAlpha, 0.25);
  host.replies["CHANGE NONAME b 2 0.25"] = "b CHM 3";
  host.clock.Advance(10);
  host.replies["CHANGE NONAME b 3 0"] = "b 45";
  host.clock.Advance(10);
  EXPECT_EQ(b.Rotation, 45);

  // STOP ends the requests.
  host.replies["CHANGE NONAME b 3 45"] = "b STOP";
  host.clock.Advance(10);
  std::size_t sent = host.sent.size();
  host.clock.Advance(100);
  EXPECT_EQ(b.ANIMATIONMODE, 0);
  EXPECT_EQ(host.sent.size(), sent);
}

TEST(ShapeAnimation, AReplyThatIsNoNumberStopsTheTimerUntilNewParameters) {
  ShapeHost host;
  host.Load(Requester(1, 20));
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  host.replies["CHANGE NONAME b 1 10 20 30 40"] = "b 1 2 three 4";
  host.clock.Advance(10);
  EXPECT_FALSE(host.shape.TimerOn());
  EXPECT_EQ(host.dialogs.boxTexts().size(), 1u);
  std::size_t sent = host.sent.size();
  host.clock.Advance(100);
  EXPECT_EQ(host.sent.size(), sent);

  // Mode 0 keeps it off; every value -1 changes nothing but starts it and
  // repaints.
  host.shape.SetItemParams("b", -1, -1, -1, -1, -1, 0, -1, -1.0);
  EXPECT_FALSE(host.shape.TimerOn());
  host.Item("b").ANIMATIONMODE = 1;
  int paints = host.paints;
  host.shape.SetItemParams("B", -1, -1, -1, -1, -1, -1, -1, -1.0);
  EXPECT_TRUE(host.shape.TimerOn());
  EXPECT_GT(host.paints, paints);
  TSingleDrawItem& b = host.Item("b");
  EXPECT_EQ((std::vector<int>{b.X, b.Y, b.WIDTH, b.HEIGHT, b.Rotation, b.ANIMATIOND}),
            (std::vector<int>{10, 20, 30, 40, 0, 20}));
  EXPECT_DOUBLE_EQ(b.MasterAlpha, 1.0);
  host.shape.SetItemParams("b", 5, -1, -1, -1, 90, -1, 30, 0.5);
  EXPECT_EQ((std::vector<int>{b.X, b.Y, b.Rotation, b.ANIMATIOND}), (std::vector<int>{5, 20, 90, 30}));
  EXPECT_DOUBLE_EQ(b.MasterAlpha, 0.5);
}

// An item "b" with frames starting at the given times.
void LoadFrames(ShapeHost& host, const std::vector<int>& starts, bool loop, const std::string& attributes = "") {
  std::string list = loop ? "<LOOP>\n" : "";
  for (std::size_t i = 0; i < starts.size(); ++i) {
    list += IntToStr(starts[i]) + " f" + IntToStr(static_cast<int>(i)) + "\n";
    host.members["f" + IntToStr(static_cast<int>(i))] = "0 #" + std::string(i % 2 ? "FF0000" : "0000FF");
  }
  host.members["list"] = list;
  host.Load("<NEWITEM IDNAME=b " + attributes + ">\n<ANI>\nlist\n</ANI>\n0 #00FF00\n</NEWITEM>");
}

// The item's frame after each of `ticks` ticks.
std::vector<int> FramesOverTicks(ShapeHost& host, int ticks) {
  std::vector<int> frames;
  for (int i = 0; i < ticks; ++i) {
    host.clock.Advance(10);
    frames.push_back(host.Item("b").CurrentFrame);
  }
  return frames;
}

TEST(ShapeAnimation, FramesAppearByElapsedTimeAndWrapWhenLooping) {
  ShapeHost host;
  host.shape.Name = "s";
  LoadFrames(host, {0, 100, 200}, true);
  host.shape.PlayItem("B");
  std::vector<int> frames = FramesOverTicks(host, 22);
  EXPECT_EQ(frames[8], 0);
  EXPECT_EQ(frames[9], 1);  // tick 10
  EXPECT_EQ(frames[18], 1);
  EXPECT_EQ(frames[19], 2);  // tick 20
  EXPECT_EQ(frames[20], 0);  // tick 21
  EXPECT_TRUE(host.Item("b").Playing);

  // A start time that lies before its predecessor's window is never met.
  ShapeHost stuck;
  LoadFrames(stuck, {0, 100, 100, 100}, true);
  stuck.shape.PlayAll();
  frames = FramesOverTicks(stuck, 40);
  EXPECT_EQ(frames[9], 1);
  EXPECT_EQ(frames[10], 2);
  EXPECT_EQ(frames[39], 2);
}

// Many items that name one large frame list, whose lines name a large
// frame each: the items of the shape hold at most so many bytes of lists and
// frames together, and read no more, not the list and its frames once for
// every item.
TEST(ShapeAnimation, TheItemsOfAShapeReadBoundedFrameListsAndFramesTogether) {
  ShapeHost host;
  std::string frames;
  for (int i = 0; i < 50; ++i) frames += "0 frame\n";
  host.members["list"] = frames + "//" + std::string(200'000, 'x');
  host.members["frame"] = "0 #FF0000\n//" + std::string(200'000, 'x');
  std::size_t served = 0;
  host.shape.OnLoadStream = [&](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
    served += host.members[name].size();
    stream->WriteString(host.members[name]);
  };
  std::string text;
  for (int i = 0; i < 300; ++i) text += "<NEWITEM IDNAME=i" + IntToStr(i) + ">\n<ANI>\nlist\n</ANI>\n</NEWITEM>\n";
  host.Load(text);
  EXPECT_EQ(host.shape.Items().Count(), 300);
  EXPECT_LE(served, limits::kShapeFrameBytes + host.members["list"].size() + host.members["frame"].size());
  EXPECT_EQ(host.Item("i0").Frames.size(), 50u);
  EXPECT_EQ(host.Item("i1").Frames.size(), 50u);
  EXPECT_LE(host.dialogs.boxTexts().size(), 1u);
}

TEST(ShapeAnimation, TheEndOfPlayIsReportedAndTheLastFrameStays) {
  ShapeHost host;
  host.shape.Name = "s";
  host.shape.SetWidth(10);
  host.shape.SetHeight(10);
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  LoadFrames(host, {0, 100}, false);
  EXPECT_EQ(host.canvasBitmap.Pixel(5, 5), clLime);
  host.shape.PlayAll();
  FramesOverTicks(host, 10);
  EXPECT_EQ(host.canvasBitmap.Pixel(5, 5), clRed);  // frame 1, drawn at once
  EXPECT_TRUE(host.sent.empty());
  host.clock.Advance(10);
  EXPECT_EQ(host.sent, std::vector<std::string>{"SVGSTOP s b"});
  TSingleDrawItem& b = host.Item("b");
  EXPECT_FALSE(b.Playing);
  EXPECT_EQ(b.CurrentFrame, 0);
  EXPECT_EQ(b.MainProgram, "0 #FF0000");
  host.shape.Refresh();
  EXPECT_EQ(host.canvasBitmap.Pixel(5, 5), clRed);
}

TEST(ShapeAnimation, PauseRewindAndStopKeepTheirCounters) {
  ShapeHost host;
  LoadFrames(host, {0, 100, 200}, false);
  TSingleDrawItem& b = host.Item("b");
  host.shape.PlayAll();
  host.clock.Advance(50);
  host.shape.PauseAll();
  EXPECT_EQ(b.Elapsed, 40);
  host.clock.Advance(100);
  EXPECT_EQ(b.Elapsed, 40);
  host.shape.PlayItem("b");
  host.clock.Advance(10);
  EXPECT_EQ(b.Elapsed, 50);

  host.clock.Advance(60);
  EXPECT_EQ(b.CurrentFrame, 1);
  host.shape.RewindAll();
  EXPECT_EQ((std::vector<std::int64_t>{b.CurrentFrame, b.Elapsed, b.Playing}), (std::vector<std::int64_t>{0, 0, 1}));
  host.clock.Advance(30);
  host.shape.StopItem("b");
  EXPECT_EQ((std::vector<std::int64_t>{b.CurrentFrame, b.Elapsed, b.Playing}), (std::vector<std::int64_t>{0, 0, 0}));

  // An item whose requests have no period does not advance its frames.
  ShapeHost still;
  LoadFrames(still, {0, 100}, true, "ANIMATIONMODE=1 ANIMATIOND=0");
  still.shape.PlayAll();
  still.clock.Advance(200);
  EXPECT_EQ(still.Item("b").Elapsed, 0);
  EXPECT_TRUE(still.sent.empty());
}

TEST(ShapeAnimation, RewindingOrStoppingAPausedAnimationShowsItsFirstFrameAtOnce) {
  for (bool stop : {false, true}) {
    ShapeHost host;
    host.shape.SetWidth(10);
    host.shape.SetHeight(10);
    host.shape.SetCanvas(&host.canvasBitmap.Canvas());
    LoadFrames(host, {0, 100}, false);
    host.shape.PlayAll();
    FramesOverTicks(host, 10);
    host.shape.PauseAll();
    ASSERT_EQ(host.canvasBitmap.Pixel(5, 5), clRed);  // frame 1
    if (stop) host.shape.StopAll();
    else host.shape.RewindItem("b");
    EXPECT_EQ(host.canvasBitmap.Pixel(5, 5), clBlue) << stop;  // frame 0
  }
}

TEST(ShapeAnimation, ATickWithoutItemsLeavesTheTimerOff) {
  ShapeHost host;
  host.Load("// nothing");
  EXPECT_TRUE(host.shape.TimerOn());
  host.clock.Advance(10);
  EXPECT_FALSE(host.shape.TimerOn());
  EXPECT_EQ(host.clock.ActiveTimers(), 0);
}

// A tick goes on with the timer it came from: stopping and starting it
// again at every tick would register a clock timer anew a hundred times a
// second for each moving shape.
TEST(ShapeAnimation, AMovingShapeKeepsItsOneClockTimer) {
  ShapeHost host;
  LoadBlinkingShape(host);
  const int started = host.clock.StartedTimers();
  const int paints = host.paints;
  host.clock.Advance(1000);
  EXPECT_GE(host.paints - paints, 60);
  EXPECT_EQ(host.clock.StartedTimers(), started);
  EXPECT_TRUE(host.shape.TimerOn());
}

// A shape whose place misses its host's canvas (below it, beside it, or
// scrolled away) draws nothing at its ticks; once it meets the canvas the
// next tick shows the frame it has reached.
TEST(ShapeAnimation, AShapeOffItsCanvasDrawsOnlyOnceItShows) {
  struct Place {
    int left, top, scroll;
  };
  for (const Place& away : {Place{0, 300, 0}, Place{-60, 0, 0}, Place{250, 0, 0}, Place{0, 0, 500}}) {
    ShapeHost host;
    LoadBlinkingShape(host);
    host.shape.SetLeft(away.left);
    host.shape.SetTop(away.top);
    host.scroll = away.scroll;
    ThreadWorkCount() = {};
    const int paints = host.paints;
    host.clock.Advance(1000);
    EXPECT_EQ(ThreadWorkCount().PixelsDrawn, 0u) << away.left << " " << away.top << " " << away.scroll;
    EXPECT_EQ(host.paints, paints);
    EXPECT_TRUE(host.shape.TimerOn());

    host.shape.SetLeft(0);
    host.shape.SetTop(0);
    host.scroll = 0;
    host.clock.Advance(10);
    EXPECT_NE(host.canvasBitmap.Pixel(5, 5), clWhite);
  }
}

// The shapes of a page tick together: however many move, they wake the
// reader once a tick, and each still steps every tick.
TEST(ShapeAnimation, MovingShapesShareOneClockTimer) {
  ShapeHost host;
  LoadBlinkingShape(host);
  std::vector<std::unique_ptr<TVGShap>> more;
  int requests = 0;
  for (int i = 0; i < 3; ++i) {
    more.push_back(std::make_unique<TVGShap>());
    more.back()->OnSendOut = [&](std::string&) { ++requests; };
    LoadText(*more.back(), Requester(1, 20));
  }
  const int started = host.clock.StartedTimers();
  host.clock.Advance(100);
  EXPECT_EQ(host.clock.ActiveTimers(), 1);
  EXPECT_EQ(requests, 30);
  EXPECT_EQ(host.Item("a").CurrentFrame, 1);  // the tenth tick of its loop of three

  // The last one to stop stops the clock timer; none is started meanwhile.
  host.shape.LoadFromText("// nothing");
  for (auto& shape : more) shape->LoadFromText("// nothing");
  host.clock.Advance(10);
  EXPECT_EQ(host.clock.ActiveTimers(), 0);
  EXPECT_EQ(host.clock.StartedTimers(), started);
}

// A tick costs the reader its fixed work whether or not it draws, and more
// when it draws: it is charged to the reader's share for recurring work, so
// that however many shapes move, their ticks take no more than that share.
// Each still gets its turn.
TEST(ShapeAnimation, TicksOfManyShapesTakeTheReadersShareForRecurringWork) {
  constexpr std::int64_t kShare = 2000;
  constexpr std::int64_t kTick = limits::kShapeTickSteps + limits::kShapeItemTickSteps;
  for (const bool drawing : {false, true}) {
    FakeClock clock;
    ScopedService<Clock> useClock(clock);
    limits::ReaderShares shares(limits::RateWindow(kShare, 1000), limits::RateWindow(0, 1));
    ScopedService<limits::ReaderShares> useShares(shares);
    TBitmap canvas(200, 200);
    std::vector<std::unique_ptr<TVGShap>> shapes;
    std::vector<int> ticks(20);
    for (int& count : ticks) {
      TVGShap& shape = *shapes.emplace_back(std::make_unique<TVGShap>());
      if (!drawing) {
        shape.OnSendOut = [&count](std::string&) { ++count; };
        LoadText(shape, Requester(1, 20));
        continue;
      }
      // A new frame at every tick, drawn at once.
      shape.OnLoadStream = [](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
        stream->WriteString(name == "list" ? "<AUTOPLAY>\n<LOOP>\n0 f\n10 f\n" : "0 #FF0000");
      };
      shape.SetCanvas(&canvas.Canvas());
      LoadText(shape, "<NEWITEM IDNAME=b>\n<ANI>\nlist\n</ANI>\n</NEWITEM>");
    }
    // The draws of every shape count as the first's.
    if (drawing) canvas.Canvas().OnChange = [&] { ++ticks[0]; };
    clock.Advance(2000);
    int total = 0;
    for (int count : ticks) total += count;
    const std::int64_t cost = drawing ? kTick + limits::kShapeRepaintSteps : kTick;
    EXPECT_LE(total, 2 * (kShare / cost + 1)) << drawing;
    if (!drawing) {
      for (int count : ticks) EXPECT_GT(count, 0);
    }
    EXPECT_GT(total, 0) << drawing;
  }
}

// The timer of a shape is on, as the page sees it, but a shape whose ticks
// could change nothing does not wake the reader.
bool Asleep(ShapeHost& host) { return host.shape.TimerOn() && host.clock.ActiveTimers() == 0; }

void ServeFrames(ShapeHost& host) {
  host.members = {{"list", "<LOOP>\n0 f0\n10 f1\n20 f0\n"}, {"f0", "0 #FF0000"}, {"f1", "0 #0000FF"}};
}

TEST(ShapeAnimation, OnlyAShapeWhoseTicksCanChangeSomethingWakes) {
  const std::string frames = "<NEWITEM IDNAME=b>\n<ANI>\nlist\n</ANI>\n0 #FFFFFF\n</NEWITEM>";
  const struct {
    std::string text;
    bool asleep;
  } cases[] = {
      {"<NEWITEM IDNAME=b>\n0 #FFFFFF\n</NEWITEM>", true},
      {frames, true},  // frames that do not play
      {Requester(0, 20), true},
      {Requester(1, 0), true},
      {"<NEWITEM IDNAME=b VISIBLE=no ANIMATIONMODE=1 ANIMATIOND=20>\n0 #FFFFFF\n</NEWITEM>", true},
      {Requester(1, 20), false},
      {Requester(1, 5), false},  // its counter moves on
      {Requester(3, 100), false},
  };
  for (const auto& c : cases) {
    ShapeHost host;
    ServeFrames(host);
    host.shape.SetCanvas(&host.canvasBitmap.Canvas());
    host.Load(c.text);
    host.clock.Advance(10);
    EXPECT_EQ(Asleep(host), c.asleep) << c.text;
  }
}

TEST(ShapeAnimation, AStillShapeWakesWhenAnItemCanMoveAndSleepsWhenNoneCan) {
  const std::string frames = "<NEWITEM IDNAME=b>\n<ANI>\nlist\n</ANI>\n0 #FFFFFF\n</NEWITEM>";
  const std::string hidden = "<NEWITEM IDNAME=b VISIBLE=no ANIMATIONMODE=1 ANIMATIOND=20>\n0 #FFFFFF\n</NEWITEM>";
  const struct {
    const char* what;
    std::string text;
    std::function<void(TVGShap&)> wake;
    std::function<void(TVGShap&)> still;
  } cases[] = {
      {"play", frames, [](TVGShap& s) { s.PlayItem("b"); }, [](TVGShap& s) { s.PauseAll(); }},
      {"parameters", Requester(0, 20), [](TVGShap& s) { s.SetItemParams("b", -1, -1, -1, -1, -1, 1, -1, -1.0); },
       [](TVGShap& s) { s.SetItemParams("b", -1, -1, -1, -1, -1, 0, -1, -1.0); }},
      {"show", hidden, [](TVGShap& s) { s.ShowItems("b"); }, [](TVGShap& s) { s.HideItems("b"); }},
      {"load", Requester(0, 20), [](TVGShap& s) { LoadText(s, Requester(2, 20)); },
       [](TVGShap& s) { LoadText(s, Requester(2, 0)); }},
  };
  for (const auto& c : cases) {
    ShapeHost host;
    ServeFrames(host);
    host.shape.SetCanvas(&host.canvasBitmap.Canvas());
    host.Load(c.text);
    host.clock.Advance(10);
    ASSERT_TRUE(Asleep(host)) << c.what;
    c.wake(host.shape);
    const std::size_t sent = host.sent.size();
    host.clock.Advance(20);
    EXPECT_FALSE(Asleep(host)) << c.what;
    EXPECT_TRUE(host.sent.size() > sent || host.Item("b").Elapsed == 20) << c.what;
    c.still(host.shape);
    host.clock.Advance(10);
    EXPECT_TRUE(Asleep(host)) << c.what;
  }
}

// A change that a tick could not draw is drawn by a later tick while the
// shape is in sight: one whose draw found no room in the ticks' allowance
// stays awake; one out of sight is drawn by its host's paint once it shows.
TEST(ShapeAnimation, AStillShapeStaysAwakeForAChangeItCouldNotDrawInSight) {
  ShapeHost host;
  DrawBudget budget(100'000, 0);
  ScopedService<DrawBudget> installed(budget);
  ServeFrames(host);
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  host.Load("<NEWITEM IDNAME=b>\n<ANI>\nlist\n</ANI>\n0 #FFFFFF\n</NEWITEM>");
  host.shape.PlayAll();
  // The allowance runs out while it plays, and never refills.
  for (int tick = 0; tick < 1000 && !host.shape.Changed; ++tick) host.clock.Advance(10);
  ASSERT_TRUE(host.shape.Changed);
  host.shape.PauseAll();
  host.clock.Advance(100);
  EXPECT_FALSE(Asleep(host));

  ShapeHost away;
  away.shape.SetTop(300);
  away.shape.SetCanvas(&away.canvasBitmap.Canvas());
  away.Load("<NEWITEM IDNAME=b>\n2 #FF0000\n207 0 0 50 50\n</NEWITEM>");
  away.clock.Advance(10);
  EXPECT_TRUE(Asleep(away));
  away.shape.SetTop(0);
  away.shape.PaintTo(0, 200, 0, 200, 0, away.canvasBitmap.Canvas());
  EXPECT_EQ(away.canvasBitmap.Pixel(5, 5), clRed);
}

TEST(ShapeAnimation, AHostMayReloadTheShapeWhileAnsweringARequest) {
  ShapeHost host;
  host.Load(Requester(1, 20) + "\n" + Requester(1, 20));
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  host.shape.OnSendOut = [&](std::string& text) {
    host.sent.push_back(text);
    host.shape.LoadFromText("<NEWITEM IDNAME=n>|0 #0000FF|</NEWITEM>");
    text = "b 1 2 3 4";
  };
  host.clock.Advance(10);
  ASSERT_EQ(host.shape.Items().Count(), 1);
  EXPECT_EQ(host.shape.Items()[0].IDNAME, "n");
  EXPECT_EQ(host.sent.size(), 1u);
  EXPECT_TRUE(host.shape.TimerOn());
}

// Pointer input. Items "a" (left) and "c" (right) fill boxes of 20 x 20
// pixels whose own space is 40 x 40.
struct PointerShape : ShapeHost {
  explicit PointerShape(const std::string& attributesA = "", const std::string& attributesC = "") {
    shape.Name = "s";
    shape.SetWidth(60);
    shape.SetHeight(20);
    members["in.wav"] = "RIFF in";
    members["out.wav"] = "RIFF out";
    Load("<NEWITEM IDNAME=a X=0 Y=0 WIDTH=20 HEIGHT=20 SELFWIDTH=40 SELFHEIGHT=40 " + attributesA +
         ">\n<MOUSEIN>\n2 #FF0000\n302\n207 0 0 40 40\n</MOUSEIN>\n2 #0000FF\n302\n207 0 0 40 40\n900 in.wav\n"
         "901 out.wav\n</NEWITEM>\n"
         "<NEWITEM IDNAME=c X=40 Y=0 WIDTH=20 HEIGHT=20 SELFWIDTH=40 SELFHEIGHT=40 " +
         attributesC + ">\n2 #00FF00\n302\n207 0 0 40 40\n</NEWITEM>");
    shape.SetCanvas(&canvasBitmap.Canvas());
  }
};

TEST(ShapePointer, HoverShowsTheMouseInProgramAndPlaysTheSounds) {
  PointerShape host("ONCLICK=go");
  EXPECT_EQ(host.canvasBitmap.Pixel(10, 10), clBlue);
  host.shape.MouseMove(0, 10, 10);
  EXPECT_EQ(host.shape.HotItem(), &host.Item("a"));
  EXPECT_EQ(host.canvasBitmap.Pixel(10, 10), clRed);
  EXPECT_EQ(host.channel.played, std::vector<std::string>{"RIFF in"});
  EXPECT_EQ(host.cursor.history, std::vector<int>{crHandPoint});

  host.shape.MouseMove(0, 12, 10);  // still on a: nothing new
  EXPECT_EQ(host.channel.played.size(), 1u);

  host.shape.MouseMove(0, 50, 10);
  EXPECT_EQ(host.shape.HotItem(), &host.Item("c"));
  EXPECT_EQ(host.canvasBitmap.Pixel(10, 10), clBlue);
  EXPECT_EQ(host.channel.played, (std::vector<std::string>{"RIFF in", "RIFF out"}));
  EXPECT_EQ(host.cursor.history.back(), crDefault);

  // Off every item: no hot item, the cursor is left alone.
  host.shape.MouseMove(0, 30, 10);
  EXPECT_EQ(host.shape.HotItem(), nullptr);
  EXPECT_EQ(host.cursor.history.size(), 3u);
}

TEST(ShapePointer, ClicksReportTheLastMoveInTheItemsOwnSpace) {
  PointerShape host("ONCLICK=go");
  host.shape.MouseMove(0, 3, 4);
  host.shape.MouseDown(mbLeft, 0, 3, 4);
  EXPECT_TRUE(host.Item("a").Pressed);
  host.shape.MouseUp(mbLeft, 0, 99, 99);
  EXPECT_FALSE(host.Item("a").Pressed);
  EXPECT_EQ(host.sent, std::vector<std::string>{"CLICK go s a 6 8 0 0"});

  // A shape without a name, or an item without ONCLICK, sends nothing.
  host.shape.Name.clear();
  host.shape.MouseUp(mbLeft, 0, 3, 4);
  host.shape.Name = "s";
  host.shape.MouseMove(0, 50, 10);
  host.shape.MouseUp(mbLeft, 0, 50, 10);
  EXPECT_EQ(host.sent.size(), 1u);
}

TEST(ShapePointer, APressedDraggableItemFollowsUntilTheRelease) {
  PointerShape host("CANDRAG=yes");
  host.shape.MouseMove(0, 10, 10);
  host.shape.MouseDown(mbLeft, 0, 10, 10);
  host.shape.MouseMove(0, 45, 12);  // over c, but a is being dragged
  TSingleDrawItem& a = host.Item("a");
  EXPECT_EQ((std::vector<int>{a.X, a.Y}), (std::vector<int>{35, 2}));
  EXPECT_EQ(host.shape.HotItem(), &a);
  EXPECT_EQ(host.canvasBitmap.Pixel(37, 10), clRed);  // drawn at once
  host.shape.MouseUp(mbLeft, 0, 45, 12);
  host.shape.MouseMove(0, 46, 12);
  EXPECT_EQ(a.X, 35);
}

TEST(ShapePointer, FollowingItemsMoveByTheirRatio) {
  PointerShape host("MOUSEFOLLOWX=yes MOUSEFOLLOWRATIO=0.5", "MOUSEFOLLOWY=yes");
  TSingleDrawItem& a = host.Item("a");
  TSingleDrawItem& c = host.Item("c");
  host.shape.MouseMove(0, 0, 0);
  host.shape.MouseMove(0, 3, 0);
  EXPECT_EQ(a.X, 2);
  host.shape.MouseMove(0, 6, 5);
  EXPECT_EQ(a.X, 3);
  EXPECT_EQ(a.Y, 0);
  EXPECT_EQ((std::vector<int>{c.X, c.Y}), (std::vector<int>{40, 5}));
  // Followers never become hot; they are repainted by the next tick.
  EXPECT_EQ(host.shape.HotItem(), nullptr);
  host.clock.Advance(10);
  EXPECT_EQ(host.canvasBitmap.Pixel(41, 6), clLime);

  PointerShape full("MOUSEFOLLOWFULL=yes");
  full.shape.MouseMove(0, 33, 17);
  EXPECT_EQ((std::vector<int>{full.Item("a").X, full.Item("a").Y}), (std::vector<int>{23, 7}));
}

}  // namespace

// An animation changing every tick draws within the ticks' allowance: a
// small one shows every frame, a large one only as often as the allowance
// refills.
TEST(ShapeAnimation, TicksDrawWithinTheirAllowance) {
  constexpr std::int64_t kRate = 1'000'000;
  for (const int side : {200, 20}) {
    ShapeHost host;
    DrawBudget budget(limits::kPaintPixels, kRate);
    ScopedService<DrawBudget> installed(budget);
    host.members = {{"list", "<AUTOPLAY>\n<LOOP>\n0 f0\n10 f1\n20 f0\n"},
                    {"f0", "2 #FF0000\n207 0 0 20 20"},
                    {"f1", "2 #0000FF\n207 0 0 20 20"}};
    host.shape.SetWidth(side);
    host.shape.SetHeight(side);
    host.Load("<NEWITEM IDNAME=a>\n<ANI>\nlist\n</ANI>\n</NEWITEM>");
    host.shape.SetCanvas(&host.canvasBitmap.Canvas());
    ThreadWorkCount() = {};
    int changes = 0;
    for (int tick = 0; tick < 1000; ++tick) {
      const TColor before = host.canvasBitmap.Pixel(5, 5);
      host.clock.Advance(10);
      if (host.canvasBitmap.Pixel(5, 5) != before) ++changes;
    }
    // Ten seconds: no more than ten seconds of the allowance and a paint.
    EXPECT_LE(ThreadWorkCount().PixelsDrawn, static_cast<std::uint64_t>(10 * kRate + limits::kPaintPixels));
    // The frames change at two ticks of every three.
    if (side == 20) {
      EXPECT_GE(changes, 666);
    } else {
      EXPECT_LT(changes, 200);
    }
  }
}

// The registries of named string lists and timers.
#include <gtest/gtest.h>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/sysutils.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "script/stepbudget.h"
#include "script/values/textbudget.h"
#include "support/temp_folder.h"
#include "viewer/scripting/stringlistlist.h"
#include "viewer/scripting/timerlist.h"

namespace {

std::unique_ptr<TSingleStringList> List(const std::string& name) {
  auto list = std::make_unique<TSingleStringList>();
  list->Name = name;
  return list;
}

}  // namespace

TEST(StringLists, NamesIgnoreCaseAndIndexesStayInRange) {
  TStringListList lists;
  EXPECT_TRUE(lists.AddList(List("List")));
  EXPECT_FALSE(lists.AddList(List("LIST")));
  EXPECT_EQ(lists.Count(), 1);
  EXPECT_TRUE(lists.AddString("list", "a"));
  EXPECT_FALSE(lists.AddString("other", "a"));
  for (int index : {-1, 1}) {
    EXPECT_EQ(lists.GetString("LIST", index), "") << index;
    EXPECT_FALSE(lists.SetString("LIST", "x", index)) << index;
  }
  EXPECT_EQ(lists.GetString("LIST", 0), "a");
}

TEST(StringLists, WithoutALoaderOnlyTheReadersFoldersAreRead) {
  TempInstall install;
  install.write("data/q.txt", "1\r\n2\r\n");
  install.write("q.txt", "outside\r\n");
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogGuard(dialogs);
  TStringListList lists;
  EXPECT_FALSE(lists.LoadList("q", "q.txt"));
  EXPECT_FALSE(lists.LoadList("q", "data\\..\\q.txt"));
  EXPECT_EQ(dialogs.boxTexts(),
            (std::vector<std::string>{"ERROR:The file not found!q.txt", "ERROR:The file not found!data\\..\\q.txt"}));
  EXPECT_TRUE(lists.LoadList("q", "data\\q.txt"));
  EXPECT_EQ(lists.GetListCount("Q"), 2);
  EXPECT_FALSE(lists.LoadList("other", "data\\q.txt")) << "a registry with lists fills only its own";
}

// A script that makes lists or adds lines in a loop: the lists and their
// text are bounded, and names are found without a search through them.
TEST(StringLists, ARegistryHoldsABoundedNumberOfListsAndText) {
  TStringListList lists;
  for (int i = 0; i < 100'000; ++i) lists.AddList(List("L" + std::to_string(i)));
  EXPECT_EQ(lists.Count(), limits::kStringListsOfRegistry);
  EXPECT_EQ(lists.GetListCount("l1023"), 0);
  EXPECT_EQ(lists.GetListCount("L1024"), -1);
  const std::string megabyte(1u << 20, 'x');
  int added = 0;
  while (lists.AddString("L1", megabyte) && added < 1000) ++added;
  // The lists' entries and each line's string count beside the text.
  EXPECT_EQ(static_cast<std::size_t>(added), limits::kStringListBytes / megabyte.size() - 1);
  EXPECT_FALSE(lists.SetString("L1", megabyte + megabyte, 0));
  EXPECT_TRUE(lists.SetString("L1", "short", 0)) << "a shorter line makes room";
  EXPECT_TRUE(lists.AddString("L2", std::string(1000, 'y')));
  EXPECT_TRUE(lists.ClearList("L1"));
  EXPECT_TRUE(lists.AddString("L3", megabyte)) << "a cleared list gives its text back";
}

// Every registry, of every page and control, takes its text out of the
// scripts' one text budget: together they hold no more, and a file whose
// text would not fit is not read.
TEST(StringLists, RegistriesShareTheScriptsTextBudget) {
  TempInstall install;
  install.write("data/long.txt", std::string(700 << 10, 'z') + "\r\n");
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  TStringListList page, control;
  const std::string text(600 << 10, 'x');
  for (TStringListList* lists : {&page, &control}) ASSERT_TRUE(lists->AddList(List("L")));
  EXPECT_TRUE(page.AddString("L", text));
  EXPECT_FALSE(control.AddString("L", text));
  EXPECT_FALSE(control.LoadList("L", "data\\long.txt"));
  EXPECT_EQ(control.GetListCount("L"), 0);
  EXPECT_LE(budget.Held(), budget.Limit());
  EXPECT_TRUE(page.ClearList("L"));
  EXPECT_TRUE(control.AddString("L", text)) << "a cleared list gives its text back";
  EXPECT_TRUE(control.LoadList("L", "data\\long.txt"));
  EXPECT_GT(budget.Held(), 700 << 10);
  EXPECT_LT(budget.Held(), (700 << 10) + 1000);
}

// Empty lines and long names hold memory too: a loop adding either runs
// out of the text budget, not only a loop adding text.
TEST(StringLists, LinesAndNamesCountWhatTheyHold) {
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  TStringListList lists;
  ASSERT_TRUE(lists.AddList(List("L")));
  int lines = 0;
  while (lists.AddString("L", "") && lines < 100'000) ++lines;
  EXPECT_LE(lines, static_cast<int>(budget.Limit() / sizeof(std::string)));
  EXPECT_TRUE(lists.ClearList("L"));
  int names = 0;
  while (lists.AddList(List(std::string(64 << 10, 'a') + std::to_string(names))) && names < 100) ++names;
  EXPECT_LE(names, 8);
  EXPECT_LE(budget.Held(), budget.Limit());
}

// Timers' names and commands come out of the text budget: a timer that
// would pass it is a script error and the registry stays as it was; a
// timer replaced by a shorter one gives back.
TEST(Timers, NamesAndCommandsHoldTheirBytesInTheTextBudget) {
  FakeClock clock;
  ScopedService<Clock> clockGuard(clock);
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  {
    TTimerList timers;
    auto timer = [](const std::string& name, const std::string& command) {
      auto made = std::make_unique<TSingleTimer>();
      made->Name = name;
      made->Command = command;
      return made;
    };
    const std::string command(300 << 10, 'c');
    int added = 0;
    try {
      for (; added < 100; ++added) timers.AddTimer(timer("T" + std::to_string(added), command));
    } catch (const EConvertError&) {
    }
    EXPECT_EQ(added, 3);
    EXPECT_EQ(timers.Count(), 3);
    EXPECT_THROW(timers.AddTimer(timer(std::string(200 << 10, 'n'), "")), EConvertError);
    EXPECT_EQ(timers.Count(), 3);
    const std::int64_t full = budget.Held();
    timers.AddTimer(timer("T0", "short"));
    EXPECT_LT(budget.Held(), full - static_cast<std::int64_t>(command.size()));
    timers.Clear();
    EXPECT_EQ(budget.Held(), 0);
  }
}

TEST(Timers, ASecondTimerOfTheNameReplacesTheFirst) {
  FakeClock clock;
  ScopedService<Clock> clockGuard(clock);
  std::vector<std::string> ticks;
  TTimerList timers;
  for (const char* command : {"first", "second"}) {
    auto timer = std::make_unique<TSingleTimer>();
    timer->Name = "T1";
    timer->Command = command;
    timer->SetInterval(10);
    timer->OnCommand = [&ticks](std::string& text) { ticks.push_back(text); };
    timers.AddTimer(std::move(timer));
    timers.StartTimer("T1");
  }
  ASSERT_EQ(timers.Count(), 1);
  EXPECT_FALSE(timers.StartTimer("t1"));
  clock.Advance(10);
  EXPECT_EQ(ticks, std::vector<std::string>{"second"});
  timers.Items(0).OnCommand = [](std::string&) { throw std::runtime_error("handler failed"); };
  clock.Advance(10);
  timers.Clear();
  clock.Advance(10);
  EXPECT_EQ(ticks.size(), 1u);
}

TEST(Timers, ARegistryHoldsABoundedNumberFoundByName) {
  FakeClock clock;
  ScopedService<Clock> clockGuard(clock);
  std::vector<std::string> ticks;
  auto timer = [&ticks](const std::string& name, const std::string& command) {
    auto made = std::make_unique<TSingleTimer>();
    made->Name = name;
    made->Command = command;
    made->SetInterval(10);
    made->OnCommand = [&ticks](std::string& text) { ticks.push_back(text); };
    return made;
  };
  TTimerList timers;
  // A script that makes timers in a loop.
  for (int i = 0; i < 200'000; ++i) timers.AddTimer(timer("T" + std::to_string(i), "new"));
  EXPECT_EQ(timers.Count(), limits::kTimersOfRegistry);
  EXPECT_FALSE(timers.StartTimer("T" + std::to_string(limits::kTimersOfRegistry)));
  EXPECT_TRUE(timers.AddTimer(timer("T7", "again"))) << "a name held is replaced at the limit";
  EXPECT_TRUE(timers.StartTimer("T7"));
  clock.Advance(10);
  EXPECT_EQ(ticks, std::vector<std::string>{"again"});
  timers.Clear();
  EXPECT_TRUE(timers.AddTimer(timer("T1000000", "after")));
  EXPECT_EQ(timers.Count(), 1);
}

// A tick runs its command as one piece of work with the small budget of a
// tick, whatever the budget of a page's other work.
TEST(Timers, ATickSharesTheSmallBudgetOfATick) {
  FakeClock clock;
  ScopedService<Clock> clockGuard(clock);
  std::vector<std::int64_t> budgets;
  TSingleTimer timer;
  timer.Command = "tick";
  timer.SetInterval(10);
  timer.OnCommand = [&budgets](std::string&) {
    StepBudget* budget = ScriptWorkScope::Current();
    budgets.push_back(budget ? budget->limit : -1);
  };
  timer.Start();
  clock.Advance(10);
  EXPECT_EQ(budgets, std::vector<std::int64_t>{ScriptWorkScope::TickSteps()});
  EXPECT_LT(ScriptWorkScope::TickSteps(), ScriptWorkScope::RequestSteps());
}

// A tick whose scripts run out of the tick's budget stops its timer; one
// that stays within it keeps the timer going.
TEST(Timers, ATimerWhoseTickRunsOutOfItsBudgetStops) {
  FakeClock clock;
  ScopedService<Clock> clockGuard(clock);
  for (const bool runsOut : {false, true}) {
    int ticks = 0;
    TSingleTimer timer;
    timer.Command = "tick";
    timer.SetInterval(10);
    timer.OnCommand = [&](std::string&) {
      ++ticks;
      if (runsOut) ScriptWorkScope::Pay(ScriptWorkScope::TickSteps() + 1);
    };
    timer.Start();
    for (int i = 0; i < 5; ++i) clock.Advance(10);
    EXPECT_EQ(ticks, runsOut ? 1 : 5) << runsOut;
    EXPECT_EQ(timer.Enabled(), !runsOut);
  }
}

// Ticks come as often as a page asks: the ticks of every timer of the
// reader share a window of steps each second. Once it is spent, ticks are
// skipped and a tick cut short by it ends there, without stopping its
// timer; the next second brings a new window.
TEST(Timers, TheTicksOfEveryTimerShareAWindowOfStepsEachSecond) {
  FakeClock clock;
  ScopedService<Clock> clockGuard(clock);
  limits::ReaderShares window(limits::RateWindow(1000, 1000), limits::RateWindow(0, 1));
  ScopedService<limits::ReaderShares> windowGuard(window);
  int ticks = 0;
  std::int64_t steps = 0;
  std::vector<std::unique_ptr<TSingleTimer>> timers;
  for (int k = 0; k < 2; ++k) {
    auto timer = std::make_unique<TSingleTimer>();
    timer->Command = "tick";
    timer->SetInterval(10);
    timer->OnCommand = [&](std::string&) {
      ++ticks;
      for (int part = 0; part < 3 && ScriptWorkScope::Pay(50); ++part) steps += 50;
    };
    timer->Start();
    timers.push_back(std::move(timer));
  }
  clock.Advance(3000);
  // Per second six whole ticks and one cut short, of the two hundred asked.
  EXPECT_EQ(ticks, 3 * 7);
  EXPECT_EQ(steps, 3 * 1000);
  for (const auto& timer : timers) EXPECT_TRUE(timer->Enabled());
}

// Every tick wakes the reader, whether or not its command runs or the
// window of steps skips it. A timer ticks no sooner than the platform the
// books were made for let it, and the ticks a second that the running
// timers of every registry ask for together are bounded: a start past the
// bound is refused and leaves the timer stopped, so that neither one
// registry's timers at the shortest interval nor many registries (the
// controls of a page, its frames) keep the reader busy. A timer stopped or
// freed gives its share back.
TEST(Timers, TheTicksThatRunningTimersAskForAreBoundedOverEveryRegistry) {
  FakeClock clock;
  ScopedService<Clock> clockGuard(clock);
  int ticks = 0;
  auto timer = [&ticks](const std::string& name, int interval) {
    auto made = std::make_unique<TSingleTimer>();
    made->Name = name;
    made->Command = "tick";
    made->SetInterval(interval);
    made->OnCommand = [&ticks](std::string&) { ++ticks; };
    return made;
  };
  {
    std::unique_ptr<TSingleTimer> fast = timer("fast", 1);
    fast->Start();
    clock.Advance(1000);
    EXPECT_EQ(ticks, 1000 / limits::kTimerIntervalMs) << "a book's 1 ms timer ticks as its platform let it";
  }
  // Two roads to fast timers: started fast, or started slow and then made
  // fast.
  for (const bool changed : {false, true}) {
    std::vector<std::unique_ptr<TTimerList>> registries(2);
    for (auto& registry : registries) {
      registry = std::make_unique<TTimerList>();
      for (int i = 0; i < limits::kTimersOfRegistry; ++i) {
        const std::string name = "T" + std::to_string(i);
        registry->AddTimer(timer(name, changed ? 60'000 : 1));
        registry->StartTimer(name);
        if (changed) registry->SetTimerInterval(name, 1);
      }
    }
    ticks = 0;
    clock.Advance(1000);
    EXPECT_GT(ticks, 0) << changed;
    EXPECT_LE(ticks, limits::kTimerTicksPerSecond) << changed;
  }
  std::unique_ptr<TSingleTimer> second = timer("clock", 1000);
  second->Start();
  EXPECT_TRUE(second->Enabled()) << "the freed timers gave their share back";
}

#pragma once
// The registry of named command timers that scripts keep (the page's, and
// each self-drawn control's). Names compare exactly, case included. Every
// tick of a started timer hands a copy of its command text to its owner,
// who decides what the text means.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/events.h"
#include "base/limits/pagelimits.h"
#include "base/pagerights.h"
#include "base/weakref.h"
#include "platform/timer.h"
#include "script/values/textbudget.h"

// The request that a timer's tick queues for its command: a "RUN://" call
// (in any case) becomes the script request for the call; nothing for any
// other command.
std::optional<std::string> TimerRequest(const std::string& Command);

class TSingleTimer : public TWeakTarget {
public:
  // Disabled, 1000 ms. A timer that a call sent by another page or window
  // makes or starts ticks with no more than that sender's rights
  // (SentRights): the ticks are work that the call set going.
  TSingleTimer();
  ~TSingleTimer();

  std::string Name;
  std::string Command;
  TSendOut OnCommand;

  int Interval() const { return timer_.Interval(); }
  bool Enabled() const { return timer_.Enabled(); }
  // Keeps the timer running or stopped as it was; an interval is at least
  // limits::kTimerIntervalMs. A running timer whose ticks at the new
  // interval would pass limits::kTimerTicksPerSecond keeps its interval
  // (refused).
  void SetInterval(int Milliseconds);
  // A timer whose ticks would pass limits::kTimerTicksPerSecond stays
  // stopped (refused).
  void Start();
  void Stop();

private:
  void Tick();
  // Takes the share of the reader's ticks that running at `Interval` asks
  // for in place of the one held; false, changing nothing, when it would
  // pass the bound.
  bool HoldTicks(int Interval);

  TTimer timer_;
  std::int64_t ticksHeld_ = 0;
  // Those where it was started last, which its ticks run with.
  StartedRights rights_;
};

class TTimerList {
public:
  int Count() const { return static_cast<int>(timers_.size()); }
  TSingleTimer& Items(int Index) const { return *timers_.at(static_cast<std::size_t>(Index)); }
  // A timer of exactly that name goes first, and the new one takes its
  // place; a new name beyond limits::kTimersOfRegistry is refused (false)
  // and the timer freed. Names and commands come out of the scripts' text
  // budget: a timer that would pass it is a script error, and the registry
  // stays as it was.
  bool AddTimer(std::unique_ptr<TSingleTimer> Timer);
  // False when no timer has exactly that name.
  bool StartTimer(const std::string& Name);
  bool StopTimer(const std::string& Name);
  bool SetTimerInterval(const std::string& Name, int Milliseconds);
  // Frees every timer; none ticks afterwards.
  void Clear();

private:
  // The bytes a timer holds in the registry.
  static std::int64_t EntryBytes(const TSingleTimer& Timer);
  TSingleTimer* Find(const std::string& name) const;

  std::vector<std::unique_ptr<TSingleTimer>> timers_;
  // Where each name stands in timers_.
  std::unordered_map<std::string, std::size_t> places_;
  TextLease held_;
};

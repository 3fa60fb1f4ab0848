#pragma once
// What the list and timer command family asks of the page view: the page's
// named string lists and timers, none until a command makes them.
#include <memory>

class TSingleTimer;
class TStringListList;
class TTimerList;

class ListRole {
public:
  virtual ~ListRole() = default;

  virtual TStringListList* StringLists() = 0;
  // The lists, made on the first call; they load their files as the page's
  // script streams do.
  virtual TStringListList& MadeStringLists() = 0;
  virtual TTimerList* Timers() = 0;
  // Adds a timer whose ticks queue the script calls its command names.
  virtual void AddTimer(std::unique_ptr<TSingleTimer> Timer) = 0;
};

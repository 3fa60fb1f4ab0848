#pragma once
// Page work may move the mouse pointer (SETCURSORPOS), and the window
// system answers with the events a person's hand makes: the pointer moves
// over a view or leaves it. Those events are work that the page posted:
// they run on the account of the work that moved the pointer and with no
// more than the rights of the call that did, as a request it posted would
// (base/postedwork.h), never as a person's fresh piece of work, so that a
// timer that moves the pointer to and fro cannot have the handlers of its
// moves run with a person's budget at every tick, nor a call from another
// page have them run with a person's rights.
// The events are the page's while the pointer stands where its work put
// it; once it is found elsewhere a person moved it, and they are the
// person's again.
#include <optional>

#include "base/pagerights.h"
#include "script/stepbudget.h"

namespace pointerwork {

// Moves the pointer to the screen point for the work running now.
void Move(int x, int y);

// While it lives, a pointer event that page work caused runs on the
// account of that work, taken up as posted work is (ScriptWorkScope), and
// with its sender's rights in force; a person's event opens nothing and
// runs as the person's work.
class EventScope {
public:
  EventScope();
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;

  // False when the event must not run: the work that moved the pointer is
  // spent, or, recurring, finds the reader's share for this second spent.
  bool Allowed() const { return !work_ || work_->Allowed(); }

private:
  std::optional<ScriptWorkScope> work_;
  std::optional<SentRights> sent_;
};

}  // namespace pointerwork

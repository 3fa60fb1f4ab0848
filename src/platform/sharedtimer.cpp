#include "platform/sharedtimer.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/drawbudget.h"

class SharedTimer::Group {
public:
  // The group of `interval` on `clock`, made when none is running.
  static Group& Of(Clock& clock, int interval) {
    std::unique_ptr<Group>& group = All()[{&clock, interval}];
    if (!group) group = std::make_unique<Group>(clock, interval);
    return *group;
  }

  Group(Clock& clock, int interval) : clock_(clock), interval_(interval) {}
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  void Join(SharedTimer& timer) {
    timer.slot_ = members_.size();
    members_.push_back(&timer);
    ++live_;
    if (!handle_) handle_ = clock_.StartTimer(interval_, [this] { Wake(); });
  }

  // Leaves a hole while a wake walks the members; they close up after it.
  void Leave(SharedTimer& timer) {
    members_[timer.slot_] = nullptr;
    --live_;
    if (waking_ == 0) Tidy();
  }

private:
  using Groups = std::map<std::pair<Clock*, int>, std::unique_ptr<Group>>;
  static Groups& All() {
    static Groups groups;
    return groups;
  }

  void Wake() {
    DrawBudget::Tick tick;
    ++waking_;
    // Timers enabled during the wake tick from the next one on.
    const std::size_t count = members_.size();
    const std::size_t first = first_ < count ? first_ : 0;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = (first + k) % count;
      SharedTimer* timer = members_[i];
      if (timer && !timer->Fire()) {
        first_ = i;
        break;
      }
    }
    --waking_;
    if (waking_ == 0) Tidy();
  }

  // Closes the holes once they are many; the group ends with its last
  // member (this frees it).
  void Tidy() {
    if (live_ == 0) {
      clock_.StopTimer(handle_);
      All().erase({&clock_, interval_});
      return;
    }
    if (2 * live_ > members_.size()) return;
    std::size_t kept = 0, first = 0;
    for (std::size_t i = 0; i < members_.size(); ++i) {
      SharedTimer* timer = members_[i];
      if (i == first_) first = kept;
      if (!timer) continue;
      timer->slot_ = kept;
      members_[kept++] = timer;
    }
    members_.resize(kept);
    first_ = first;
  }

  Clock& clock_;
  const int interval_;
  int handle_ = 0;
  std::vector<SharedTimer*> members_;
  std::size_t live_ = 0;
  // Where the next wake begins: the timer that last found no room.
  std::size_t first_ = 0;
  int waking_ = 0;
};

SharedTimer::~SharedTimer() { SetEnabled(false); }

void SharedTimer::SetEnabled(bool on) {
  if (on == Enabled()) return;
  if (on) {
    group_ = &Group::Of(Current<Clock>(), interval_);
    group_->Join(*this);
  } else {
    std::exchange(group_, nullptr)->Leave(*this);
  }
}

bool SharedTimer::Fire() {
  // Copy: the handler may replace itself or free the timer.
  auto handler = onTimer_;
  return !handler || handler();
}

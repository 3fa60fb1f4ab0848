#pragma once
// Page objects may clear their own page: a click, a key or a message of an
// object can run a script that loads a new page. A list that routes events
// to its objects holds itself busy meanwhile; what it frees while busy goes
// only when the outermost event has returned, so no object is freed while
// its own code runs.
#include <memory>
#include <vector>

class DeferredFree {
public:
  class Hold {
  public:
    explicit Hold(DeferredFree& owner) : owner_(owner) { ++owner_.depth_; }
    ~Hold() {
      if (--owner_.depth_ > 0) return;
      // Freeing one may free others; they go at once now.
      std::vector<std::shared_ptr<void>> gone = std::move(owner_.retired_);
      owner_.retired_.clear();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    DeferredFree& owner_;
  };

  bool Busy() const { return depth_ > 0; }
  // Frees `object` now, or once the list is no longer busy.
  template <class T>
  void Free(std::unique_ptr<T> object) {
    if (depth_ > 0) retired_.push_back(std::shared_ptr<void>(std::move(object)));
  }

private:
  int depth_ = 0;
  std::vector<std::shared_ptr<void>> retired_;
};

#pragma once
#include <atomic>

// Whether the program has been asked to end: by a signal from outside
// (the desktop's session end, a TERM) or by its main window closing. Long
// work that runs without the event loop, a page script's loop above all,
// checks it and stops, so that the program ends at once instead of after
// the work.
// The flag may be set from a signal handler. It is read inline, since a
// script checks it on every step.
namespace endrequest {
extern std::atomic<bool> requested;
}  // namespace endrequest

inline bool EndRequested() { return endrequest::requested.load(std::memory_order_relaxed); }
void RequestEnd();
// Drops the request once what it ended is gone (the main window, when a
// program, or a test, makes another).
void ForgetEndRequest();

// Forgets the request until the guard ends (tests).
class ScopedEndRequest {
public:
  ScopedEndRequest();
  ~ScopedEndRequest();
  ScopedEndRequest(const ScopedEndRequest&) = delete;
  ScopedEndRequest& operator=(const ScopedEndRequest&) = delete;
};

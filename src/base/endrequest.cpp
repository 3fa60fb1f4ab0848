#include "base/endrequest.h"

#include <atomic>

// Lock-free, so that a signal handler may set it.
std::atomic<bool> endrequest::requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

using endrequest::requested;

void RequestEnd() { requested.store(true, std::memory_order_relaxed); }

void ForgetEndRequest() { requested.store(false, std::memory_order_relaxed); }

ScopedEndRequest::ScopedEndRequest() { ForgetEndRequest(); }

ScopedEndRequest::~ScopedEndRequest() { ForgetEndRequest(); }

#include "base/endrequest.h"

#include <atomic>

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

bool EndRequested() { return requested.load(std::memory_order_relaxed); }

void RequestEnd() { requested.store(true, std::memory_order_relaxed); }

void ForgetEndRequest() { requested.store(false, std::memory_order_relaxed); }

ScopedEndRequest::ScopedEndRequest() { ForgetEndRequest(); }

ScopedEndRequest::~ScopedEndRequest() { ForgetEndRequest(); }

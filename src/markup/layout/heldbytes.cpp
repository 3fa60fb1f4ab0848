#include "markup/layout/heldbytes.h"

void THeldBytes::Take(const THoldEvent& hook, std::int64_t bytes) {
  if (!hook || bytes == 0) return;
  hook(bytes);
  hook_ = hook;
  bytes_ += bytes;
}

void THeldBytes::Release() noexcept {
  if (bytes_ == 0) return;
  try {
    hook_(-bytes_);
  } catch (...) {
    // Giving back does not fail; an owner that would cannot refuse it.
  }
  bytes_ = 0;
}

#pragma once
// The process error mode that programs set when they start. Its nearest
// counterpart here is the handling of SIGPIPE: the guard ignores it, so that
// writing to a peer that has gone reports an error instead of ending the
// program, and restores the previous handling when it ends.
#include <csignal>

class ScopedErrorMode {
public:
  ScopedErrorMode();
  ~ScopedErrorMode();
  ScopedErrorMode(const ScopedErrorMode&) = delete;
  ScopedErrorMode& operator=(const ScopedErrorMode&) = delete;

private:
  struct sigaction previous_ {};
};

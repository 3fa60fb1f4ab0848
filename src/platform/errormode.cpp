#include "platform/errormode.h"

// Installs SIG_IGN for SIGPIPE and saves the previous action so the destructor can restore it.
ScopedErrorMode::ScopedErrorMode() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_);
}

ScopedErrorMode::~ScopedErrorMode() { sigaction(SIGPIPE, &previous_, nullptr); }

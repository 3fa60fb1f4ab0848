#pragma once
// While it lives, no file this process writes grows past a size: a full
// disk. A write past it fails with an error (EFBIG) rather than the signal
// that would end the process.
#include <sys/resource.h>

#include <csignal>

class FullDisk {
public:
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = old_;
    full.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &full);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
};

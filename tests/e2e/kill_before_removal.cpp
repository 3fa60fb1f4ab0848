// Preloaded into a program under test, this library kills the program just
// before its Nth removal or renaming of a file or folder, N being the
// environment variable KILL_BEFORE_REMOVAL, as a kill or a power cut at
// that moment would: a test can so end a program at every step of its work
// in turn, the same way on every run. KILL_BEFORE_REMOVAL_SIGNAL names
// another signal by its number: SIGSTOP holds the program there, in the
// middle of its work, until the test lets it go on.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

// Counts one removal; kills the program when it is the one to die before.
void Step() {
  static const long dieAt = [] {
    const char* text = std::getenv("KILL_BEFORE_REMOVAL");
    return text ? std::strtol(text, nullptr, 10) : 0L;
  }();
  static const int signal = [] {
    const char* text = std::getenv("KILL_BEFORE_REMOVAL_SIGNAL");
    return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : SIGKILL;
  }();
  static std::atomic<long> done{0};
  if (dieAt > 0 && ++done == dieAt) ::kill(::getpid(), signal);
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int unlink(const char* path) {
  Step();
  return Next<int (*)(const char*)>("unlink")(path);
}

int unlinkat(int folder, const char* path, int flags) {
  Step();
  return Next<int (*)(int, const char*, int)>("unlinkat")(folder, path, flags);
}

int rmdir(const char* path) {
  Step();
  return Next<int (*)(const char*)>("rmdir")(path);
}

int remove(const char* path) {
  Step();
  return Next<int (*)(const char*)>("remove")(path);
}

int rename(const char* from, const char* to) {
  Step();
  return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  Step();
  return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  Step();
  return Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromFolder, from, toFolder, to,
                                                                                  flags);
}

}  // extern "C"

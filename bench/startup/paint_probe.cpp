// Loaded into a program by LD_PRELOAD: at the first image the program puts
// on the X display (Qt's xcb back end puts every painted frame as one), it
// writes to the file named by STARTUP_PROBE_OUT the time since
// STARTUP_PROBE_START (CLOCK_MONOTONIC nanoseconds, set by whoever started
// the program), the main thread's CPU time, the resident memory and the
// size of the window painted, then lets the frame go on. With
// STARTUP_PROBE_AFTER set to the end of a file's path, the frames before
// the program first opens such a file do not count: the first frame after
// it is the one noted (a reader's first page, painted once its book was
// read).
#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct Cookie {
  unsigned int sequence;
};

std::atomic<bool> noted{false};
std::atomic<bool> opened{false};

// Whether frames count yet.
bool Armed() {
  if (opened) return true;
  const char* after = std::getenv("STARTUP_PROBE_AFTER");
  return !after || !*after;
}

void NoteOpen(const char* path) {
  const char* after = std::getenv("STARTUP_PROBE_AFTER");
  if (!path || !after || opened) return;
  const std::size_t length = std::strlen(path), ending = std::strlen(after);
  if (length >= ending && std::strcmp(path + length - ending, after) == 0) opened = true;
}

double Ms(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long ResidentKb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  return kb;
}

void Note(unsigned width, unsigned height) {
  if (!Armed() || noted.exchange(true)) return;
  const double now = Ms(CLOCK_MONOTONIC), cpu = Ms(CLOCK_THREAD_CPUTIME_ID);
  const char* start = std::getenv("STARTUP_PROBE_START");
  const char* out = std::getenv("STARTUP_PROBE_OUT");
  if (!start || !out) return;
  const double since = now - static_cast<double>(std::strtoll(start, nullptr, 10)) / 1e6;
  if (std::FILE* file = std::fopen(out, "w")) {
    std::fprintf(file, "%.2f %.2f %ld %u %u\n", since, cpu, ResidentKb(), width, height);
    std::fclose(file);
  }
}

template <typename Function>
Function Next(const char* name, const char* library = nullptr) {
  void* found = dlsym(RTLD_NEXT, name);
  // A library that Qt's platform plug-in loaded for itself is not among
  // those searched after the probe: it is asked by its handle.
  if (!found && library)
    if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) found = dlsym(handle, name);
  return reinterpret_cast<Function>(found);
}

}  // namespace

extern "C" {

// Files are opened through the C library's streams (fopen is fopen64 on
// this platform's 64-bit builds) or its open calls.
std::FILE* fopen(const char* path, const char* mode) {
  NoteOpen(path);
  static const auto next = Next<std::FILE* (*)(const char*, const char*)>("fopen");
  return next(path, mode);
}

std::FILE* fopen64(const char* path, const char* mode) {
  NoteOpen(path);
  static const auto next = Next<std::FILE* (*)(const char*, const char*)>("fopen64");
  return next(path, mode);
}

int open(const char* path, int flags, ...) {
  NoteOpen(path);
  va_list rest;
  va_start(rest, flags);
  const int mode = va_arg(rest, int);
  va_end(rest);
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  NoteOpen(path);
  va_list rest;
  va_start(rest, flags);
  const int mode = va_arg(rest, int);
  va_end(rest);
  static const auto next = Next<int (*)(const char*, int, ...)>("open64");
  return next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  NoteOpen(path);
  va_list rest;
  va_start(rest, flags);
  const int mode = va_arg(rest, int);
  va_end(rest);
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(folder, path, flags, mode);
}

using ShmPut = Cookie (*)(void*, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t, std::uint16_t,
                          std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t, std::int16_t, std::uint8_t,
                          std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t);
using Put = Cookie (*)(void*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t, std::int16_t,
                       std::int16_t, std::uint8_t, std::uint8_t, std::uint32_t, const std::uint8_t*);

Cookie xcb_shm_put_image(void* c, std::uint32_t drawable, std::uint32_t gc, std::uint16_t totalWidth,
                         std::uint16_t totalHeight, std::uint16_t srcX, std::uint16_t srcY, std::uint16_t srcWidth,
                         std::uint16_t srcHeight, std::int16_t dstX, std::int16_t dstY, std::uint8_t depth,
                         std::uint8_t format, std::uint8_t sendEvent, std::uint32_t shmseg, std::uint32_t offset) {
  Note(srcWidth, srcHeight);
  static const ShmPut next = Next<ShmPut>("xcb_shm_put_image", "libxcb-shm.so.0");
  return next(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY, depth, format,
              sendEvent, shmseg, offset);
}

Cookie xcb_put_image(void* c, std::uint8_t format, std::uint32_t drawable, std::uint32_t gc, std::uint16_t width,
                     std::uint16_t height, std::int16_t dstX, std::int16_t dstY, std::uint8_t leftPad,
                     std::uint8_t depth, std::uint32_t length, const std::uint8_t* data) {
  Note(width, height);
  static const Put next = Next<Put>("xcb_put_image", "libxcb.so.1");
  return next(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, length, data);
}
}

// The reader's start-up against a bare Qt window, each started in turn as a
// fresh process: the reader on the start book of a copy of the demo install
// folder, and a window of the same title and size showing four lines of
// Chinese text (bench_startup_window). A probe loaded into both
// (paint_probe.cpp) notes the first frame that shows what a person waits
// for: the reader's first page (the first frame after it has opened its
// start book; the window before it is blank) and the window's first frame.
// It notes the time from the start of the process, the main thread's CPU
// time and the resident memory then. The reader opens its book on a tick
// 600 ms after its window first shows, a wait that is no work: its time is
// given with the tick aside. Seven rounds after one untimed start of each
// (the reader's first start in a folder unpacks programs); prints the
// medians and the ratios reader / window of the medians.
//
// Needs an X display: without DISPLAY it starts Xvfb on a free display.
//   bench_startup [ROUNDS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/gbk.h"
#include "shell/readertexts.h"

namespace fs = std::filesystem;

namespace {

struct Sample {
  double ms = 0, cpuMs = 0;
  long residentKb = 0;
  unsigned width = 0, height = 0;
};

long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// The reader's wait from showing its window to the tick that opens its
// book.
constexpr double kStartTickMs = 600;
// The end of the start book's path, which the reader opens at that tick.
constexpr const char* kStartBook = "system/open.zvk";

// Starts the program with the probe and waits for its first frame (with
// `after`, the first after it opened a file whose path ends so); then ends
// it.
Sample Start(const std::vector<std::string>& command, const fs::path& probe, const fs::path& out,
             const std::vector<std::string>& environment, const char* after = nullptr) {
  fs::remove(out);
  const std::string start = std::to_string(MonotonicNs());
  const pid_t child = fork();
  if (child == 0) {
    setenv("STARTUP_PROBE_START", start.c_str(), 1);
    setenv("STARTUP_PROBE_OUT", out.c_str(), 1);
    setenv("LD_PRELOAD", probe.c_str(), 1);
    if (after) setenv("STARTUP_PROBE_AFTER", after, 1);
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Sample sample;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool found = false;
  while (!found && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::ifstream in(out);
    found = static_cast<bool>(in >> sample.ms >> sample.cpuMs >> sample.residentKb >> sample.width >> sample.height);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  if (!found) {
    std::fprintf(stderr, "%s painted nothing within 30 s\n", command[0].c_str());
    std::exit(1);
  }
  return sample;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// An X display for the programs: the one given, or Xvfb on a free one.
pid_t EnsureDisplay() {
  if (std::getenv("DISPLAY")) return 0;
  int display = 90;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(display)) ||
         fs::exists("/tmp/.X" + std::to_string(display) + "-lock"))
    ++display;
  const std::string name = ":" + std::to_string(display);
  const pid_t server = fork();
  if (server == 0) {
    std::freopen("/dev/null", "w", stderr);
    execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x900x24", "-nolisten", "tcp", nullptr);
    _exit(127);
  }
  for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  setenv("DISPLAY", name.c_str(), 1);
  return server;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path build = here.parent_path().parent_path();
  const fs::path reader = build / "apps" / "reader" / "TelvoReader.exe";
  const fs::path window = here / "bench_startup_window";
  const fs::path probe = here / "libbench_startup_probe.so";
  const fs::path demo = build / "demo";
  for (const fs::path& needed : {reader, window, probe, demo / "system" / "open.zvk"})
    if (!fs::exists(needed)) {
      std::fprintf(stderr, "missing %s (build the bench folder of the release build)\n", needed.c_str());
      return 1;
    }
  const pid_t server = EnsureDisplay();
  const fs::path scratch = fs::temp_directory_path() / ("goreader-startup-" + std::to_string(getpid()));
  fs::create_directories(scratch / "home");
  fs::create_directories(scratch / "runtime");
  fs::permissions(scratch / "runtime", fs::perms::owner_all);
  fs::copy(demo, scratch / "install", fs::copy_options::recursive);
  const std::vector<std::string> environment = {
      "GOREADER_EXEDIR=" + (scratch / "install").string(), "HOME=" + (scratch / "home").string(),
      "XDG_RUNTIME_DIR=" + (scratch / "runtime").string(), "QT_QPA_PLATFORM=xcb"};
  const fs::path out = scratch / "probe.txt";

  const std::vector<std::string> readerCommand = {reader.string()};
  // The window's size, from its first frame.
  const Sample first = Start(readerCommand, probe, out, environment);
  const std::string title = gbk::toUtf8(readertexts::MainCaption);
  const std::vector<std::string> windowCommand = {window.string(), title, std::to_string(first.width),
                                                  std::to_string(first.height)};
  Start(windowCommand, probe, out, environment);

  std::vector<double> ms[2], cpu[2], resident[2];
  for (int round = 0; round < rounds; ++round)
    for (int k = 0; k < 2; ++k) {
      // The one first that went second the round before.
      const int side = (round + k) % 2;
      const Sample s = side == 0 ? Start(readerCommand, probe, out, environment, kStartBook)
                                 : Start(windowCommand, probe, out, environment);
      ms[side].push_back(side == 0 ? s.ms - kStartTickMs : s.ms);
      cpu[side].push_back(s.cpuMs);
      resident[side].push_back(static_cast<double>(s.residentKb) / 1024);
    }
  std::printf("first painted page (window %ux%u), medians of %d starts in turn\n", first.width, first.height, rounds);
  std::printf("%-28s %12s %18s %14s\n", "", "time (ms)", "main thread CPU", "resident MiB");
  const char* names[2] = {"reader (start book, tick aside)", "bare Qt window"};
  for (int side = 0; side < 2; ++side)
    std::printf("%-28s %12.1f %18.1f %14.1f\n", names[side], Median(ms[side]), Median(cpu[side]),
                Median(resident[side]));
  std::printf("%-28s %12.2f %18.2f %14.2f\n", "ratio reader / window", Median(ms[0]) / Median(ms[1]),
              Median(cpu[0]) / Median(cpu[1]), Median(resident[0]) / Median(resident[1]));
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  return 0;
}

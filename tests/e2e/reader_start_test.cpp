// What a reader started from an install folder says when it cannot start
// there, with the real programs holding the folder: the built installer,
// held in the middle of its work, and the installed reader, run from
// another login. The reader's start is made in this process over that
// folder, so that its message can be read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <utility>
#include <vector>

#include "base/installnames.h"
#include "base/paths.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/instancelock.h"
#include "shell/readerprogram.h"
#include "shell/readertexts.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The environment of a login whose home, record and runtime folder lie in
// `root`.
Environment LoginIn(const fs::path& root) {
  for (const char* folder : {"home/Desktop", "share", "config", "run"}) fs::create_directories(root / folder);
  ::chmod((root / "run").c_str(), 0700);
  return {{"HOME", (root / "home").string()},
          {"XDG_CONFIG_HOME", (root / "config").string()},
          {"XDG_DATA_HOME", (root / "share").string()},
          {"XDG_RUNTIME_DIR", (root / "run").string()},
          {"GOREADER_REGISTRY", (root / "registry.ini").string()},
          {"GOREADER_EXEDIR", ""},
          {"QT_QPA_PLATFORM", "offscreen"}};
}

// A program started in the background, which ends with the test: killed
// when the test did not see it end.
class Started {
public:
  explicit Started(pid_t pid) : pid_(pid) {}
  ~Started() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Wait(0);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits until it stops; true when it stopped, false when it ended.
  bool Stopped() {
    const int status = Wait(WUNTRACED);
    if (WIFSTOPPED(status)) return true;
    pid_ = 0;
    return false;
  }
  // Waits until it ends; its exit status, -1 when it did not exit.
  int Ended() {
    const int status = Wait(0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  int Wait(int options) const {
    int status = 0;
    while (::waitpid(pid_, &status, options) < 0)
      if (errno != EINTR) return -1;
    return status;
  }

  pid_t pid_;
};

// The installer's steps (removals and renames) before which it is held:
// by then it has made the folder with its list and taken its locks.
constexpr const char* kInstallerStepsDone = "6";

}  // namespace

TEST(ReaderStart, SaysThatItsFolderIsBeingInstalledOrThatAReaderRunsThere) {
  TempFolder temp;
  const fs::path folder = temp.path() / "Lumeka";
  Environment installerLogin = LoginIn(temp.path() / "installer");
  installerLogin.insert(installerLogin.end(), {{"LD_PRELOAD", GOREADER_STOP_LIBRARY},
                                               {"KILL_BEFORE_REMOVAL", kInstallerStepsDone},
                                               {"KILL_BEFORE_REMOVAL_SIGNAL", std::to_string(SIGSTOP)},
                                               {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
  ScopedEnv ownRuntime("XDG_RUNTIME_DIR", (temp.path() / "reader/run").string());
  LoginIn(temp.path() / "reader");
  paths::ScopedExeDir readerFolder(folder);
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard(dialogs);

  // The installer at work on the folder, from another login.
  Started installer(
      StartProgram(GOREADER_INSTALLER, {"--headless", folder.string()}, temp.path() / "installer", "", installerLogin));
  ASSERT_TRUE(installer.Stopped());
  EXPECT_TRUE(InstanceLock::HeldInFolder(installnames::SetupLock, folder));
  EXPECT_EQ(LockReaderInstance(), nullptr);
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::FolderBeingInstalled)});
  ::kill(installer.Pid(), SIGCONT);
  ASSERT_EQ(installer.Ended(), 0);

  // The installed reader, run from another login: a reader runs there.
  const Environment otherLogin = LoginIn(temp.path() / "other");
  Started reader(StartProgram(folder / installnames::ReaderProgram, {}, temp.path() / "other", "", otherLogin));
  const fs::path windows = temp.path() / "other/run/goreader/windows";
  bool shown = false;
  for (int look = 0; look < 600 && !shown; ++look) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(windows, ec)) shown = shown || entry.path().extension() == ".title";
    if (!shown) ::usleep(100000);
  }
  ASSERT_TRUE(shown) << "the installed reader showed no window";
  dialogs.calls.clear();
  EXPECT_EQ(LockReaderInstance(), nullptr);
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::AlreadyRunning)});
}

// uninstall.exe: removes the installation in its own folder, after asking.
// The reader unpacks it into the install folder.
//   uninstall.exe         the question window
//   uninstall.exe --yes   removes without asking or showing a window
//                         (tests): messages go to standard error, the exit
//                         code is the result
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errormode.h"
#include "platform/homefolder.h"
#include "platform/windowdirectory.h"
#include "setup/setuptexts.h"
#include "setup/uninstallerform1.h"
#include "setup/uninstallroad.h"
#include "setupart.h"

namespace fs = std::filesystem;

namespace {

enum TExitCode {
  kRemoved = 0,
  kUsage = 1,
  kAlreadyRemoved = 2,
  kReaderRunning = 3,
  kSetupAtWork = 4,
  kNotWritable = 5,
  kNoDisplay = 6,
  kLockUnusable = 7,
  kIncomplete = 8
};

// The uninstaller's own program file; its folder is the install folder
// that it removes, whatever the environment names.
fs::path Self() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec);
}

int RemoveHeadless(int argc, char** argv) {
  TApplication app(argc, argv, TApplication::Console);
  switch (TUninstallRoad(Self().parent_path(), Self()).Run()) {
    case TUninstallResult::Completed: return kRemoved;
    case TUninstallResult::AlreadyRemoved: return kAlreadyRemoved;
    case TUninstallResult::ReaderRunning: return kReaderRunning;
    case TUninstallResult::SetupAtWork: return kSetupAtWork;
    case TUninstallResult::NotWritable: return kNotWritable;
    case TUninstallResult::LockUnusable: return kLockUnusable;
    case TUninstallResult::Incomplete: return kIncomplete;
  }
  return kReaderRunning;
}

int RunWindow(int argc, char** argv) {
  TApplication app(argc, argv, TApplication::Windows,
                   {"uninstall.exe: the question window needs a graphical display, and none could be opened; "
                    "without one, remove the installation with: uninstall.exe --yes",
                    kNoDisplay});
  ScopedService<DialogService> dialogs(QtDialogs());
  SetProgramName(std::string(setuptexts::UninstallCaption));
  TSetupPictures pictures(SetupArt());
  uninstaller::TForm1 form(pictures, Self().parent_path(), Self());
  SetApplicationTitle(form.Caption());
  ListedWindow listed(form.Caption());
  form.SetSenderHandle(listed.Handle());
  form.Show();
  return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
  ScopedErrorMode errorMode;
  SetHomeWhereUnset();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return RunWindow(argc, argv);
  if (args.size() == 1 && args[0] == "--yes") return RemoveHeadless(argc, argv);
  std::fputs("usage: uninstall.exe [--yes]\n", stderr);
  return kUsage;
}

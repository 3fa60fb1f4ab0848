// installer: installs the reader into a folder that the user chooses, with
// the skinned wizard. What it writes comes from its payload, the package
// appended to its own program file.
//   installer                  the wizard
//   installer --headless DIR   the install road into DIR without the
//                              wizard's pages (tests and run.sh): prompts go
//                              to standard error, the exit code is the result
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/gbk.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errormode.h"
#include "platform/homefolder.h"
#include "platform/windowdirectory.h"
#include "setup/embeddedpayload.h"
#include "setup/installerform1.h"
#include "setup/installroad.h"
#include "setup/payload.h"
#include "setup/setuptexts.h"
#include "setupart.h"

namespace fs = std::filesystem;

namespace {

// "安装数据不完整，请重新下载安装程序！"
constexpr std::string_view kPayloadMissing =
    "\xB0\xB2\xD7\xB0\xCA\xFD\xBE\xDD\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xCF\xC2\xD4\xD8\xB0\xB2"
    "\xD7\xB0\xB3\xCC\xD0\xF2\xA3\xA1";
// "临时文件夹已满或无法使用，请腾出空间后再安装！": the installer itself is
// whole, so the user is not sent to download it again.
constexpr std::string_view kNoTempSpaceText =
    "\xC1\xD9\xCA\xB1\xCE\xC4\xBC\xFE\xBC\xD0\xD2\xD1\xC2\xFA\xBB\xF2\xCE\xDE\xB7\xA8\xCA\xB9\xD3\xC3\xA3\xAC\xC7\xEB"
    "\xCC\xDA"
    "\xB3\xF6\xBF\xD5\xBC\xE4\xBA\xF3\xD4\xD9\xB0\xB2\xD7\xB0\xA3\xA1";

enum TExitCode {
  kInstalled = 0,
  kUsage = 1,
  kNoPayload = 2,
  kNoRoot = 3,
  kFolderRefused = 4,
  kFailed = 5,
  kNoTempSpace = 6,
  kReaderRunning = 7,
  kSetupAtWork = 8,
  kNoDisplay = 9,
  kLockUnusable = 10
};

int ExitCode(TInstallResult result) {
  switch (result) {
    case TInstallResult::Completed: return kInstalled;
    case TInstallResult::NoRoot: return kNoRoot;
    case TInstallResult::FolderRefused: return kFolderRefused;
    case TInstallResult::Failed: return kFailed;
    case TInstallResult::ReaderRunning: return kReaderRunning;
    case TInstallResult::SetupAtWork: return kSetupAtWork;
    case TInstallResult::LockUnusable: return kLockUnusable;
  }
  return kFailed;
}

// What a prompt picture says, for a run without windows; other prompts are
// texts.
std::string TipText(std::string_view tip) {
  if (tip == setuptexts::NoRootPrompt) return "the destination is not a full path";
  if (tip == setuptexts::FolderPrompt) return "the destination cannot be used: a system folder, or it cannot be made";
  if (tip == setuptexts::FailurePrompt) return "the files could not be written";
  if (tip == setuptexts::CloseReaderBeforeInstall) return "the reader of that folder runs: close it first";
  if (tip == setuptexts::SetupAtWork) return "another installer or uninstaller is at work on that folder";
  if (tip == setuptexts::FolderNotWritable) return "the destination cannot be written";
  if (tip == setuptexts::FolderNameUnusable)
    return "the destination's path has characters the reader cannot name (outside GBK, or a backslash)";
  if (tip == setuptexts::RecordUnusable) return "the install record file cannot be written";
  if (tip == setuptexts::NoHomeFolder) return "there is no home folder that can be written (HOME, or the user's entry)";
  if (tip == setuptexts::DesktopUnwritable) return "the desktop folder cannot be written";
  if (tip == setuptexts::FolderInUse)
    return "the destination holds files of its own and no installation: choose an empty or new folder, "
           "or install with the wizard, which asks and keeps those files at uninstall";
  if (tip.starts_with(setuptexts::FolderHoldsOurNames))
    return "the destination holds a file of its own where the installation writes one, which installing would "
           "replace: " +
           gbk::toUtf8(tip.substr(setuptexts::FolderHoldsOurNames.size() + 1));
  if (tip.starts_with(setuptexts::CacheInUse))
    return "the destination's cache folder, which the reader empties whenever it closes, holds a file of its own "
           "or is a link: " +
           gbk::toUtf8(tip.substr(setuptexts::CacheInUse.size() + 1));
  if (tip.starts_with(setuptexts::LockUnusable))
    return "the folder's lock cannot be used: " + gbk::toUtf8(tip.substr(setuptexts::LockUnusable.size() + 1));
  return gbk::toUtf8(tip);
}

// The payload that the program carries.
std::unique_ptr<TEmbeddedPayload> OpenPayload() {
  std::error_code ec;
  return std::make_unique<TEmbeddedPayload>(fs::read_symlink("/proc/self/exe", ec));
}

int InstallHeadless(int argc, char** argv, std::string destination) {
  TApplication app(argc, argv, TApplication::Console);
  std::unique_ptr<TEmbeddedPayload> payload = OpenPayload();
  switch (payload->State()) {
    case TPayloadState::Missing:
      std::fputs("installer: the installation data in this program is missing or damaged\n", stderr);
      return kNoPayload;
    case TPayloadState::NoTempSpace:
      std::fputs("installer: the temporary folder is full or cannot be used\n", stderr);
      return kNoTempSpace;
    case TPayloadState::Ready: break;
  }
  TInstallRoad road(*payload);
  road.OnShowTip = [](std::string_view tip) { std::fprintf(stderr, "installer: %s\n", TipText(tip).c_str()); };
  const TInstallResult result = road.InstallFiles(destination);
  if (result == TInstallResult::Completed) std::printf("installed into %s\n", destination.c_str());
  return ExitCode(result);
}

int RunWizard(int argc, char** argv) {
  TApplication app(argc, argv, TApplication::Windows,
                   {"installer: the wizard needs a graphical display, and none could be opened; without one, "
                    "install with: installer --headless FOLDER",
                    kNoDisplay});
  ScopedService<DialogService> dialogs(QtDialogs());
  SetProgramName(std::string(setuptexts::InstallerCaption));
  std::unique_ptr<TEmbeddedPayload> payload = OpenPayload();
  if (!payload->Ready()) {
    const bool noTemp = payload->State() == TPayloadState::NoTempSpace;
    Current<DialogService>().MessageBox(noTemp ? kNoTempSpaceText : kPayloadMissing, "", MB_OK | MB_ICONERROR);
    return noTemp ? kNoTempSpace : kNoPayload;
  }
  TSetupPictures pictures(SetupArt());
  installer::TForm1 wizard(pictures, *payload);
  // The wizard is known in the window directory, so that the download
  // centre learns who asks it to close.
  ListedWindow listed(wizard.Caption());
  wizard.SetSenderHandle(listed.Handle());
  wizard.Show();
  return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
  ScopedErrorMode errorMode;
  SetHomeWhereUnset();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return RunWizard(argc, argv);
  if (args.size() == 2 && args[0] == "--headless") return InstallHeadless(argc, argv, args[1]);
  std::fputs("usage: installer [--headless FOLDER]\n", stderr);
  return kUsage;
}

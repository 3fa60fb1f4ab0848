#pragma once
// The reader's main window over a scratch install folder, with every
// service it talks to replaced: recorded message boxes and program starts,
// a window directory of its own, fixed desktop folders, a fake clock, a
// fixed screen and recorded ends of the program. The reader's frames,
// window pools, tool windows, sound list and update are stand-ins.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/installnames.h"
#include "base/streams.h"
#include "platform/application.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakelauncher.h"
#include "platform/fakes/fakescreen.h"
#include "platform/fakes/fakeshellfolders.h"
#include "platform/fontprovider.h"
#include "platform/windowdirectory.h"
#include "shell/form1.h"
#include "shell/update/updateverifier.h"
#include "support/book_file.h"
#include "support/temp_folder.h"

// A sound list that records what it is offered and told.
class RecordingSoundList : public BackgroundSounds {
public:
  std::vector<std::string>& log;
  explicit RecordingSoundList(std::vector<std::string>& log) : log(log) {}
  bool LoadList() override {
    log.push_back("load");
    return false;
  }
  bool AddEntry(const std::string& Entry) override {
    log.push_back("add " + Entry);
    return true;
  }
  void SaveList() override { log.push_back("save"); }
  void Clear() override { log.push_back("clear"); }
  void SetLevelImage(TImage*) override {}
  void EnableButtons() override {}
};

// An update part whose verification answers as told.
class TellingUpdate : public SelfUpdate {
public:
  UpdateSignature& verdict;
  explicit TellingUpdate(UpdateSignature& verdict) : verdict(verdict) {}
  std::string CheckVersions(const std::string&) override { return {}; }
  bool RunUpdateDialog(const std::string&) override { return false; }
  UpdateSignature VerifyProgram(const std::string&) override { return verdict; }
};

// Windows that show nothing and keep nothing.
class NoFrames : public ReaderFrames {
public:
  bool Up() const override { return false; }
  void Build(const std::string&) override {}
  void TearDown(const std::string&, PathOrigin) override {}
  bool OpenInFrame(const std::string&, const std::string&) override { return false; }
  void ChangeSize(const std::string&, const std::string&) override {}
  void Relayout() override {}
  TDOCViewer* FocusedViewer() override { return nullptr; }
};

class NoPools : public WindowPools {
public:
  void Command(Kind, const std::string&, const std::string&, const std::string&) override {}
  bool Exists(Kind, const std::string&) override { return false; }
  void Relayout() override {}
  TDOCViewer* FocusedViewer() override { return nullptr; }
};

class NoWindows : public ReaderWindows {
public:
  std::string HintDocument() override { return {}; }
  bool HintVisible() override { return false; }
  void ShowHint(const std::string&, const std::string&) override {}
  void CloseHint() override {}
  void ShowHelp(const std::string&, const std::string&) override {}
  void ForgetHelpDocument() override {}
  void HideHintAndHelp() override {}
};

class NoToolWindows : public ToolWindows {
public:
  bool DebugVisible() override { return false; }
  void AddDebugLine(const std::string&) override {}
  void Animate(const std::string&, const std::string&) override {}
};

// The reader's parts as stand-ins: windows that show nothing, a recording
// sound list and an update part that answers as told.
class RecordingParts : public ReaderParts {
public:
  std::vector<std::string> soundLog;
  UpdateSignature verdict = UpdateSignature::Missing;
  std::unique_ptr<ReaderFrames> MakeFrames(TForm1&) override { return std::make_unique<NoFrames>(); }
  std::unique_ptr<WindowPools> MakeWindowPools(TForm1&) override { return std::make_unique<NoPools>(); }
  std::unique_ptr<ReaderWindows> MakeWindows(TForm1&) override { return std::make_unique<NoWindows>(); }
  std::unique_ptr<ToolWindows> MakeToolWindows(TForm1&) override { return std::make_unique<NoToolWindows>(); }
  std::unique_ptr<BackgroundSounds> MakeSoundList(TForm1&) override {
    return std::make_unique<RecordingSoundList>(soundLog);
  }
  std::unique_ptr<SelfUpdate> MakeSelfUpdate(TForm1&) override { return std::make_unique<TellingUpdate>(verdict); }
};

class ReaderTest : public ::testing::Test {
protected:
  ReaderTest() {
    // A complete installation: the sound libraries and the uninstaller are
    // there, so start-up has nothing to unpack.
    WriteBook(install.path() / "system" / "EXT_PAC01.dat", {{"ogg.dll", "marker"}});
    for (const char* library : {"vorbis.dll", "ogg.dll", "vorbisfile.dll", "vorbisenc.dll"})
      install.write(std::string("system/") + library, "marker");
    install.write(std::string(installnames::UninstallProgram), "program");
  }

  std::unique_ptr<TForm1> MakeReader(std::vector<std::string> args = {}) {
    return std::make_unique<TForm1>(std::move(args));
  }
  // A message as a viewer sends it; gives the answer.
  static std::string Send(TForm1& form, std::string msg) {
    form.DocViewerSendMessage(msg);
    return msg;
  }
  std::filesystem::path Desktop() const { return install.path() / "desktop"; }
  std::filesystem::path Programs() const { return install.path() / "programs"; }

  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  RecordingLauncher launcher;
  ScopedService<Launcher> launcherGuard{launcher};
  FixedShellFolders folders{Desktop(), Programs()};
  ScopedService<ShellFolders> foldersGuard{folders};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  FixedScreen screen;
  ScopedService<ScreenService> screenGuard{screen};
  std::unique_ptr<WindowDirectory> windows = OpenWindowDirectory(install.path() / "windows");
  ScopedService<WindowDirectory> windowsGuard{*windows};
  RecordingParts parts;
  ScopedService<ReaderParts> partsGuard{parts};
  int terminated = 0;
  ScopedTerminateAction terminate{[this] { ++terminated; }};
};

// TForm1: the window's making and the start-up checks run meanwhile, the
// panels' places, and the shortcuts.
#include "shell/form1.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/endrequest.h"
#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/settings.h"
#include "package/zippackage.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/closewindow.h"
#include "platform/dialogs.h"
#include "platform/fontcoverage.h"
#include "platform/launcher.h"
#include "platform/shellfolders.h"
#include "platform/shelllink.h"
#include "platform/windowdirectory.h"
#include "shell/readertexts.h"
#include "sound/soundlibraries.h"
#include "viewer/books/bookcopy.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kInfoPanelHeight = 28;
constexpr int kSoundPanelWidth = 200;
constexpr int kProgressBarWidth = 113;
constexpr int kLevelImageWidth = 69;
constexpr int kLevelImageHeight = 20;
constexpr int kStartTickMs = 600;
// How long the reader gives an older download centre to close after each
// request, and the pause between two shortcuts.
constexpr int kCloseWaitMs = 3000;
constexpr int kShortcutPauseMs = 20;

bool Exists(const std::string& systemPath) {
  std::error_code ec;
  return fs::exists(paths::HostPath(systemPath), ec);
}

}  // namespace

TForm1::TForm1(std::vector<std::string> Args) : args_(std::move(Args)) {
  ExeDir = paths::AppDir();
  MakeComponents();
  ReaderParts& parts = Current<ReaderParts>();
  Frames = parts.MakeFrames(*this);
  Pools = parts.MakeWindowPools(*this);
  Windows = parts.MakeWindows(*this);
  Tools = parts.MakeToolWindows(*this);
  Updater = parts.MakeSelfUpdate(*this);
  try {
    Handle = Current<WindowDirectory>().Register(
        Caption(), [this](std::int32_t sender, const std::string& text) { WMCopyData(sender, text); });
  } catch (const std::exception&) {
    Handle = 0;  // the other programs cannot find the reader; it still runs
  }

  CheckSoundLibraries();
  if (!AbortStart) CheckFonts();
  CheckDownloadCentre();
  CheckUninstaller();
  // A reader killed while it kept a fetched book left the copy's scratch
  // file, and the book itself when the shelf had not yet taken it: neither
  // waits for the next fetch, which may never come.
  SweepDeadCopies();
  LoadSoundList();
}

void TForm1::MakeComponents() {
  SetCaption(std::string(readertexts::MainCaption));
  SetBounds(0, 0, kWidth, kHeight);

  Panel1.SetParent(this);
  Panel2.SetParent(this);
  Panel3.SetParent(&Panel1);
  Panel3.Hide();
  StatusBar1.SetParent(&Panel1);
  StatusBar1.AddPanel(60, std::string(readertexts::StatusLabel));
  StatusBar1.AddPanel(120);
  StatusBar1.AddPanel(50);
  ProgressBar1.SetParent(&Panel1);
  Image1.SetParent(&Panel3);
  Image1.SetBounds(0, (kInfoPanelHeight - kLevelImageHeight) / 2, kLevelImageWidth, kLevelImageHeight);
  Image1.Picture().SetSize(kLevelImageWidth, kLevelImageHeight);
  // The sound player keeps no level picture and draws none: shown, the
  // picture would only be an empty box beside the buttons.
  Image1.Hide();

  Timer1.SetEnabled(false);
  Timer1.SetInterval(kStartTickMs);
  Timer1.SetOnTimer([this] { Timer1Timer(); });
  frameWait_.SetEnabled(false);
  frameWait_.SetInterval(kFrameWaitMs);
  frameWait_.SetOnTimer([this] { PlaceAgainWhenFramed(); });

  OnResize = [this] { FormResize(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  OnKeyDown = [this](std::uint16_t& key, TShiftState shift) { FormKeyDown(key, shift); };
  OnKeyUp = [this](std::uint16_t& key, TShiftState shift) { FormKeyUp(key, shift); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  OnMouseWheel = [this](TShiftState, int delta, TPoint, bool& handled) { FormMouseWheel(delta, handled); };
  OnActivate = OnDeactivate = OnFramePress = [this] { ShowInnerCaptionsInactive(); };
  ArrangePanels();
}

TForm1::~TForm1() {
  Timer1.SetEnabled(false);
  std::error_code ec;
  fs::remove(paths::HostPath(ExeDir + installnames::SystemFile(installnames::WindowHandleFile)), ec);
  if (Handle) Current<WindowDirectory>().Unregister(Handle);
  Frames.reset();
  MainViewer.reset();
  SoundList.reset();
  // The window that closed is gone with what its close asked to end.
  ForgetEndRequest();
}

void TForm1::FormShow() {
  if (AbortStart) {
    TerminateApplication();
    return;
  }
  if (!FirstShow) return;
  FirstShow = false;
  Timer1.SetEnabled(true);
}

void TForm1::ArrangePanels() {
  const int width = ClientWidth(), height = ClientHeight();
  const int infoHeight = Panel1.Visible() ? kInfoPanelHeight : 0;
  Panel1.SetBounds(0, height - infoHeight, width, infoHeight);
  Panel2.SetBounds(0, 0, width, height - infoHeight);
  const int soundWidth = Panel3.Visible() ? kSoundPanelWidth : 0;
  Panel3.SetBounds(width - soundWidth, 0, soundWidth, kInfoPanelHeight);
  const int barsWidth = std::max(width - soundWidth - kProgressBarWidth, 0);
  StatusBar1.SetBounds(0, 0, barsWidth, kInfoPanelHeight);
  ProgressBar1.SetBounds(barsWidth, (kInfoPanelHeight - 16) / 2, kProgressBarWidth, 16);
  if (MainViewer) MainViewer->SetBounds(0, 0, Panel2.ClientWidth(), Panel2.ClientHeight());
}

void TForm1::ExtractSystemPackage(std::string_view Name, const std::string& Folder) {
  const std::string package = ExeDir + installnames::SystemFile(Name);
  if (!Exists(package)) return;
  try {
    TZIPPackage zip(true);
    zip.Open(package);
    zip.ExtractAll(Folder);
    zip.Close();
  } catch (const std::exception&) {
    // A package that cannot be read or written out unpacks nothing; its
    // own message has been shown.
  }
}

void TForm1::CheckSoundLibraries() {
  const bool package = Exists(ExeDir + installnames::SystemFile(installnames::SoundPackage));
  if (package && SoundLibrariesPresent()) return;
  DialogService& dialogs = Current<DialogService>();
  if (package) {
    ExtractSystemPackage(installnames::SoundPackage, ExeDir + std::string(installnames::SystemFolder));
    dialogs.ShowMessage(readertexts::LibrariesUnpacked);
  } else {
    dialogs.ShowMessage(readertexts::DataIncomplete);
  }
  AbortStart = true;
}

void TForm1::CheckFonts() {
  if (!Current<FontCoverage>().CoversChinese()) Current<DialogService>().ShowMessage(readertexts::NoChineseFont);
}

void TForm1::CheckDownloadCentre() {
  const std::string program = ExeDir + std::string(installnames::DownloadCentreProgram);
  const std::string package = ExeDir + installnames::SystemFile(installnames::DownloadCentrePackage);
  auto start = [&] { Current<Launcher>().StartProgram(paths::HostPath(program), {}, paths::HostPath(ExeDir)); };
  try {
    WindowDirectory& windows = Current<WindowDirectory>();
    if (windows.FindWindow(installnames::OldDownloadCentreTitle)) {
      std::error_code ec;
      fs::remove(paths::HostPath(package), ec);
      Current<DialogService>().ShowMessage(readertexts::OldCentreRunning);
      TCloseRequest request;
      request.Sender = Handle;
      request.WaitMs = kCloseWaitMs;
      CloseWindowTitled(installnames::OldDownloadCentreTitle, request);
      AbortStart = true;
      return;
    }
    if (windows.FindWindow(installnames::DownloadCentreTitle)) return;
  } catch (const std::exception&) {
    // Without the window directory no download centre can be found.
  }
  const bool programThere = Exists(program);
  const bool packageThere = Exists(package);
  ExtractSystemPackage(installnames::DownloadCentrePackage, ExeDir);
  MarkProgram(program);
  if (programThere) {
    start();
  } else if (packageThere) {
    start();
    ExtractSystemPackage(installnames::UpdatePackage, ExeDir);
    MarkProgram(ExeDir + std::string(installnames::UpdateProgram));
  }
}

void TForm1::CheckUninstaller() {
  const std::string uninstaller = ExeDir + std::string(installnames::UninstallProgram);
  if (Exists(uninstaller)) return;
  ExtractSystemPackage(installnames::UninstallPackage, ExeDir);
  MarkProgram(uninstaller);
  CreateShortcuts(ExeDir);
}

void TForm1::LoadSoundList() {
  SoundList = Current<ReaderParts>().MakeSoundList(*this);
  if (!Exists(ExeDir + installnames::SystemFile(installnames::SoundListFile))) return;
  try {
    SoundList->LoadList();
  } catch (const std::exception&) {
    // A damaged list keeps what was read before the damage.
  }
  ShowSoundPanel();
}

void TForm1::MarkProgram(const std::string& SystemPath) {
  fs::path file = paths::HostPath(SystemPath);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) ::chmod(file.c_str(), 0755);
}

void TForm1::ShowSoundPanel() {
  Panel3.Show();
  ArrangePanels();
  SoundList->SetLevelImage(&Image1);
}

void TForm1::CreateShortcuts(const std::string& Folder) {
  ShellFolders& folders = Current<ShellFolders>();
  const fs::path desktop = folders.Desktop();
  const fs::path programs = folders.Programs();
  fs::path group;
  std::error_code ec;
  if (!programs.empty()) {
    group = programs / gbk::toUtf8(installnames::ProgramsGroup);
    fs::create_directories(group, ec);
  }
  auto save = [](const TShellLink& link, const fs::path& folder, std::string_view name) {
    if (folder.empty()) return;
    try {
      SaveShellLink(link, folder, name);
    } catch (const std::exception&) {
      // A shortcut that cannot be written is left out; the others follow.
    }
  };
  auto pause = [] { Current<Clock>().Sleep(kShortcutPauseMs); };
  auto program = [&](TShellLink& link, std::string_view file, std::string_view description) {
    link.Url.clear();
    link.Path = paths::HostPath(Folder + std::string(file));
    link.WorkingDirectory = link.Path.parent_path();
    link.Description = description;
    link.IconLocation = link.Path;
  };
  const std::string home = settings::Get("reader.home_page", "http://www.example.com/");
  const std::string help = settings::Get("reader.help_page", "http://www.example.com/help.php");

  // One link is filled row after row; what a row leaves alone stays.
  TShellLink link;
  program(link, installnames::ReaderProgram, readertexts::ReaderLinkText);
  save(link, desktop, installnames::ReaderShortcut);
  save(link, group, installnames::ReaderShortcut);
  program(link, installnames::DownloadCentreProgram, readertexts::CentreLinkText);
  save(link, group, installnames::DownloadCentreShortcut);
  pause();
  link.Url = home;
  link.Description = readertexts::HomeLinkText;
  link.IconLocation.clear();
  save(link, group, installnames::HomePageShortcut);
  pause();
  link.Url = help;
  link.Description = readertexts::HelpLinkText;
  save(link, group, installnames::HelpShortcut);
  pause();
  // The uninstaller's entry only leads somewhere once the uninstaller was
  // unpacked, which a folder the user cannot write never lets happen.
  if (Exists(Folder + std::string(installnames::UninstallProgram))) {
    program(link, installnames::UninstallProgram, readertexts::UninstallLinkText);
    save(link, group, installnames::UninstallShortcut);
    pause();
  }
}

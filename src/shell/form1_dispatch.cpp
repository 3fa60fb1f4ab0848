// TForm1: the dispatcher of the viewers' messages to their host — its
// top-level words, tested in a fixed order, the download centre, the
// background sounds, version checks, the title and the window's size.
#include <filesystem>

#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/paths.h"
#include "base/scrambler.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/controls/formchrome.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/screen.h"
#include "platform/windowdirectory.h"
#include "shell/form1.h"
#include "shell/readertexts.h"
#include "shell/screenplacement.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;

namespace {

// How long the reader waits for a download centre it started.
constexpr int kCentreStartMs = 3000;
// What a page's debug line must hold to be shown.
constexpr std::string_view kDebugMark = "--morvald";

// The text after the first blank.
std::string AfterKeyword(const std::string& msg) {
  const std::size_t blank = msg.find(' ');
  return blank == std::string::npos ? std::string() : msg.substr(blank + 1);
}

}  // namespace

void TForm1::DocViewerSendMessage(std::string& Msg) {
  try {
    Dispatch(Msg);
  } catch (const std::exception&) {
    // A number that is no number, or a file that cannot be read or
    // written, ends the handling of that message; the text stays as sent.
  }
  ApplyMinimumSize();
}

void TForm1::SetStatusText(const std::string& Text) { StatusBar1.SetPanelText(kStatusPanel, Text); }

void TForm1::Dispatch(std::string& Msg) {
  if (Msg.starts_with("DEBUG ")) {
    if (Tools->DebugVisible() && Msg.find(kDebugMark) != std::string::npos) Tools->AddDebugLine(Msg);
  } else if (Msg == "SBSB") {
  } else if (Msg.starts_with("DOWNLOAD ")) {
    if (SendToDownloadCentre(ScrambleText(Trim(AfterKeyword(Msg)))))
      SetStatusText(std::string(readertexts::AddedToDownloads));
  } else if (Msg.starts_with("UPDATE ")) {
    SendToDownloadCentre(Msg);
  } else if (Msg.starts_with("HINT ")) {
    const std::string document = Trim(AfterKeyword(Msg));
    if (document != Windows->HintDocument() || !Windows->HintVisible()) {
      if (!document.empty()) Windows->ShowHint(MainViewer ? MainViewer->ArchiveName : "", document);
      else Windows->CloseHint();
    }
  } else if (Msg.starts_with("ADDTOMDC ")) {
    AddToSoundList(AfterKeyword(Msg));
  } else if (Msg.starts_with("FRAME ")) {
    if (!Frames->Up()) Frames->Build(AfterKeyword(Msg));
  } else if (Msg.starts_with("CALC ") || Msg.starts_with("PRINT ")) {
  } else if (Msg.starts_with("VERSION ")) {
    CheckVersions(Msg);
  } else if (Msg.starts_with("TITLE ")) {
    SetTitle(Trim(Msg.substr(6)));
  } else if (Msg.starts_with("FIXWINDOW")) {
    FixWindow(Msg);
  } else if (Msg == "CLOSE") {
    DeferredCommand = "CLOSE";
    DeferredPending = true;
    Timer1.SetEnabled(true);
  } else if (Msg.starts_with("CANSIZE")) {
    SetBorderStyle(bsSizeable);
    SetBorderIcons(*this, {.Minimize = true, .Maximize = true});
  } else if (Msg.starts_with("HIDEINFOPANEL")) {
    Panel1.Hide();
    ArrangePanels();
  } else if (Msg.starts_with("NOESCAPE")) {
    NoEscape = true;
  } else if (Msg.starts_with("NOBORDER")) {
    SetBorderStyle(bsNone);
  } else if (Msg.starts_with("MAXIMIZE")) {
    SetWindowState(wsMaximized);
  } else if (Msg.starts_with("IE://")) {
    // One web address for the desktop's browser, never a command.
    Current<Launcher>().OpenWebPage("HTTP://" + Msg.substr(5));
  } else if (Msg.starts_with("____")) {
    SubCommand(Msg);
  } else if (Msg.starts_with("MINWIDTH")) {
    const int width = StrToInt(Trim(Msg.substr(8)));
    if (MainViewer) MainViewer->MinWidth = width;
    if (ClientWidth() < width) SetWidth(width);
  } else if (Msg.starts_with(messagenames::ShellCommand)) {
    DeferredCommand = AfterKeyword(Msg);
    DeferredPending = true;
    Timer1.SetEnabled(true);
  } else if (Msg.starts_with("NETMSG ")) {
    SetStatusText(AfterKeyword(Msg));
  }
}

bool TForm1::SendToDownloadCentre(const std::string& Text) {
  if (SendCopyData(Text, installnames::DownloadCentreTitle)) return true;
  const std::string program = ExeDir + std::string(installnames::DownloadCentreProgram);
  std::error_code ec;
  if (!fs::exists(paths::HostPath(program), ec)) {
    Current<DialogService>().ShowMessage(readertexts::SystemIncomplete);
    return false;
  }
  Current<Launcher>().StartProgram(paths::HostPath(program), {}, paths::HostPath(ExeDir));
  Current<DialogService>().ShowMessage(readertexts::CentreStarted);
  Current<Clock>().Sleep(kCentreStartMs);
  SendCopyData(Text, installnames::DownloadCentreTitle);
  return true;
}

void TForm1::AddToSoundList(const std::string& Rest) {
  std::string_view list = Rest;
  const int count = StrToInt(Trim(CutItem(list, '|')));
  const std::string id = CutItem(list, '|');
  const std::string package = CutItem(list, '|');
  auto entry = [&](int index, const std::string& member) {
    return std::to_string(index) + "|" + id + "|" + package + "|" + member + "|";
  };
  if (count == 1) {
    if (SoundList->AddEntry(entry(-1, CutItem(list, '|')))) {
      if (!Panel3.Visible()) ShowSoundPanel(true);
      Current<DialogService>().ShowMessage(readertexts::SoundAdded);
      SoundList->SaveList();
    } else {
      Current<DialogService>().ShowMessage(readertexts::SoundAdded);
    }
    return;
  }
  // A page's count can be any number: the members it lists bound it.
  for (int i = 1; i <= count && !TrimView(list).empty(); ++i) SoundList->AddEntry(entry(i, CutItem(list, '|')));
  if (!Panel3.Visible()) ShowSoundPanel(false);
  Current<DialogService>().ShowMessage(readertexts::SoundAdded);
  SoundList->SaveList();
}

void TForm1::CheckVersions(std::string& Msg) {
  if (VersionCheckActive) return;
  VersionCheckActive = true;
  Msg = Updater->CheckVersions(Msg);
  if (Msg.empty()) {
    VersionCheckActive = false;
    return;
  }
  if (Updater->RunUpdateDialog(Msg)) {
    const fs::path updater = paths::HostPath(ExeDir + std::string(installnames::UpdateProgram));
    std::error_code ec;
    if (fs::exists(updater, ec)) Current<Launcher>().StartProgram(updater, {"UPDATE"}, updater.parent_path());
  } else {
    Current<DialogService>().ShowMessage(readertexts::PartlyUpdated);
  }
  TerminateApplication();
}

void TForm1::SetTitle(const std::string& Title) {
  // A page's title never makes the reader's window stand for another
  // program's: texts meant for that program would come back to the reader.
  if (Title.empty() || installnames::IsOtherProgramsTitle(Title)) return;
  SetCaption(Title);
  if (Handle) Current<WindowDirectory>().SetTitle(Handle, Title);
  if (WindowState() != wsMaximized) {
    const TRect place = PlaceOnScreen(Width(), Height(), Current<ScreenService>().WorkArea(), FrameExtents());
    SetBounds(place.Left, place.Top, place.Right - place.Left, place.Bottom - place.Top);
  }
  SetApplicationTitle(Title);
  WriteWindowHandleFile();
}

void TForm1::WriteWindowHandleFile() {
  TFileStream file(paths::HostPath(ExeDir + installnames::SystemFile(installnames::WindowHandleFile)),
                   FileMode::Create);
  const std::string line = ScrambleText(std::to_string(Handle)) + "\r\n";
  file.Write(line.data(), static_cast<std::int64_t>(line.size()));
}

void TForm1::FixWindow(const std::string& Msg) {
  // A fixed window may be minimised, never maximised.
  auto fix = [this] {
    SetBorderStyle(bsSingle);
    SetBorderIcons(*this, {.Minimize = true, .Maximize = false});
  };
  if (Msg.find(' ') == std::string::npos) {
    fix();
    return;
  }
  const std::string rest = Trim(AfterKeyword(Msg));
  int width = 0, height = Height();
  if (const std::size_t blank = rest.find(' '); blank != std::string::npos) {
    width = StrToInt(Trim(rest.substr(0, blank)));
    height = StrToInt(Trim(rest.substr(blank + 1)));
  } else {
    width = StrToInt(rest);
  }
  if (width == 0) width = Width();
  if (height == 0) height = Height();
  if (width != Width() || height != Height()) {
    if (WindowState() == wsMaximized) SetWindowState(wsNormal);
    // A size larger than the screen is cut to it, so that the title bar
    // and close button stay reachable; the page scrolls instead.
    const TRect fitted = PlaceOnScreen(width, height, Current<ScreenService>().WorkArea(), FrameExtents());
    SetBounds(Left(), Top(), fitted.Right - fitted.Left, fitted.Bottom - fitted.Top);
  }
  if (MainViewer) MainViewer->MinWidth = width - 1;
  fix();
}

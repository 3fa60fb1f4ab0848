// TForm1: the dispatcher of the viewers' messages to their host — its
// host words, a table tested in a fixed order, the download centre, the
// background sounds, version checks, the title and the window's size.
#include <filesystem>
#include <optional>
#include <utility>

#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/paths.h"
#include "base/scrambler.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "base/wordtable.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/controls/formchrome.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "platform/launcher.h"
#include "platform/screen.h"
#include "platform/windowdirectory.h"
#include "shell/form1.h"
#include "shell/readertexts.h"
#include "shell/screenplacement.h"
#include "shell/windowtexts.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;
namespace mn = messagenames;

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
  const ViewerRoom before = Room();
  try {
    Dispatch(Msg);
  } catch (const std::exception&) {
    // A number that is no number, a file that cannot be read or written,
    // or a text past the text budget (whose refusal has already ended the
    // work that sent it) ends the handling of that message; the text stays
    // as sent.
  }
  ApplyMinimumSize();
  // The desktop may size a window it maximises or frames anew later: the
  // change of state says that the size comes.
  if (Room() != before) Msg = mn::NewSizeAnswer;
}

TForm1::ViewerRoom TForm1::Room() const {
  return {Panel2.ClientWidth(), Panel2.ClientHeight(), WindowState() == wsMaximized, BorderStyle() != bsNone};
}

void TForm1::SetStatusText(const std::string& Text) { StatusBar1.SetPanelText(kStatusPanel, Text); }

void TForm1::Dispatch(std::string& Msg) {
  // The host words, tested in this order; the first that the text has runs.
  // A word begins the text, unless its entry says the whole text is the word.
  using HostWord = WordEntry<void (*)(TForm1&, std::string&)>;
  static constexpr HostWord kWords[] = {
      {mn::DebugWord,
       [](TForm1& f, std::string& msg) {
         // Lines past the text budget are not shown; the view sends debug
         // lines outside scripts too.
         if (f.Tools->DebugVisible() && msg.find(kDebugMark) != std::string::npos)
           RunDroppingErrors([&] { f.Tools->AddDebugLine(msg); });
       }},
      {mn::NothingWord, [](TForm1&, std::string&) {}, WordRule::Exact},
      {mn::DownloadWord,
       [](TForm1& f, std::string& msg) {
         if (f.SendToDownloadCentre(ScrambleText(Trim(AfterKeyword(msg)))))
           f.SetStatusText(std::string(readertexts::AddedToDownloads));
       }},
      {mn::UpdateRequest, [](TForm1& f, std::string& msg) { f.SendToDownloadCentre(msg); }},
      {mn::HintWord,
       [](TForm1& f, std::string& msg) {
         const std::string document = Trim(AfterKeyword(msg));
         if (document == f.Windows->HintDocument() && f.Windows->HintVisible()) return;
         if (!document.empty()) f.Windows->ShowHint(f.MainViewer ? f.MainViewer->ArchiveName : "", document);
         else f.Windows->CloseHint();
       }},
      {mn::AddToSoundListWord, [](TForm1& f, std::string& msg) { f.AddToSoundList(AfterKeyword(msg)); }},
      {mn::FrameRequest,
       [](TForm1& f, std::string& msg) {
         if (!f.Frames->Up()) f.Frames->Build(AfterKeyword(msg));
       }},
      {mn::CountWord, [](TForm1&, std::string&) {}},
      {mn::PrintWord, [](TForm1&, std::string&) {}},
      {mn::VersionWord, [](TForm1& f, std::string& msg) { f.CheckVersions(msg); }},
      {mn::TitleWord, [](TForm1& f, std::string& msg) { f.SetTitle(Trim(msg.substr(mn::TitleWord.size()))); }},
      {mn::FixWindowWord, [](TForm1& f, std::string& msg) { f.FixWindow(msg); }},
      {mn::CloseWord, [](TForm1& f, std::string&) { f.Defer(std::string(mn::CloseWord)); }, WordRule::Exact},
      {mn::CanSizeWord,
       [](TForm1& f, std::string&) {
         f.SetBorderStyle(bsSizeable);
         SetBorderIcons(f, {.Minimize = true, .Maximize = true});
       }},
      {mn::HideInfoPanelWord,
       [](TForm1& f, std::string&) {
         f.Panel1.Hide();
         f.ArrangePanels();
       }},
      {mn::NoEscapeWord, [](TForm1& f, std::string&) { f.NoEscape = true; }},
      {mn::NoBorderWord, [](TForm1& f, std::string&) { f.SetBorderStyle(bsNone); }},
      {mn::MaximizeWord, [](TForm1& f, std::string&) { f.SetWindowState(wsMaximized); }},
      // One web address for the desktop's browser, never a command.
      {mn::BrowserLink,
       [](TForm1&, std::string& msg) {
         Current<Launcher>().OpenWebPage(std::string(mn::HttpLink) + msg.substr(mn::BrowserLink.size()));
       }},
      {mn::TargetMark, [](TForm1& f, std::string& msg) { f.SubCommand(msg); }},
      {mn::MinWidthWord,
       [](TForm1& f, std::string& msg) {
         const int width = ReadMinWidth(msg);
         if (f.MainViewer) f.MainViewer->MinWidth = width;
         if (f.ClientWidth() < width) f.PlaceWindow(width, f.Height(), true);
       }},
      {mn::ShellCommand, [](TForm1& f, std::string& msg) { f.TakeUpdateProgram(msg); }},
      {mn::NetMessageWord, [](TForm1& f, std::string& msg) { f.SetStatusText(AfterKeyword(msg)); }},
  };
  static constexpr WordTable<WordRule::Prefix, HostWord> kTable(kWords);
  if (const HostWord* word = kTable.Find(Msg)) word->Run(*this, Msg);
}

void TForm1::Defer(const std::string& Command) {
  DeferredCommand = Command;
  DeferredPending = true;
  Timer1.SetEnabled(true);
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
  // A centre that did not come up has not taken the text: the person is
  // told, never that it was added.
  if (SendCopyData(Text, installnames::DownloadCentreTitle)) return true;
  Current<DialogService>().ShowMessage(readertexts::CentreNoAnswer);
  return false;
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
      if (!Panel3.Visible()) ShowSoundPanel();
      Current<DialogService>().ShowMessage(readertexts::SoundAdded);
      SoundList->SaveList();
    } else {
      Current<DialogService>().ShowMessage(readertexts::SoundAdded);
    }
    return;
  }
  // A page's count can be any number: the members it lists bound it.
  for (int i = 1; i <= count && !TrimView(list).empty(); ++i) SoundList->AddEntry(entry(i, CutItem(list, '|')));
  if (!Panel3.Visible()) ShowSoundPanel();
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
  SetApplicationTitle(Title);
  WriteWindowHandleFile();
}

void TForm1::WriteWindowHandleFile() {
  TFileStream file(paths::HostPath(ExeDir + installnames::SystemFile(installnames::WindowHandleFile)),
                   FileMode::Create);
  const std::string line = ScrambleText(std::to_string(Handle)) + "\r\n";
  file.Write(line.data(), static_cast<std::int64_t>(line.size()));
}

void TForm1::PlaceWindow(int width, int height, bool centre) {
  if (WindowState() == wsMaximized) return;
  // A size larger than the screen is cut to it, so that the title bar and
  // close button stay reachable; the page scrolls instead.
  const TFrameExtents frame = FrameExtents();
  const TRect place = PlaceOnScreen(width, height, Current<ScreenService>().WorkArea(), frame);
  const int w = place.Right - place.Left, h = place.Bottom - place.Top;
  if (centre) SetBounds(place.Left, place.Top, w, h);
  else SetBounds(Left(), Top(), w, h);
  // A desktop that had not framed the window yet (it came up with the
  // reader) frames it soon: the window is placed again then.
  const bool unframed = frame.Left == 0 && frame.Top == 0 && frame.Right == 0 && frame.Bottom == 0;
  if (!unframed || !Visible()) {
    frameWait_.SetEnabled(false);
    return;
  }
  unframed_ = {width, height, centre || unframed_.Centre};
  frameLooks_ = 0;
  frameWait_.SetEnabled(true);
}

void TForm1::PlaceAgainWhenFramed() {
  const TFrameExtents frame = FrameExtents();
  if (frame.Left == 0 && frame.Top == 0 && frame.Right == 0 && frame.Bottom == 0) {
    // A desktop that frames nothing leaves the window as it is.
    if (++frameLooks_ >= kFrameLooks) frameWait_.SetEnabled(false);
    return;
  }
  frameWait_.SetEnabled(false);
  const Placement again = std::exchange(unframed_, {});
  // The smallest size that the page allowed was fitted without the frame.
  ApplyMinimumSize();
  PlaceWindow(again.Width, again.Height, again.Centre);
}

void TForm1::FixWindow(const std::string& Msg) {
  // A fixed window may be minimised, never maximised.
  auto fix = [this] {
    SetBorderStyle(bsSingle);
    SetBorderIcons(*this, {.Minimize = true, .Maximize = false});
  };
  const std::optional<FixedWindowSize> asked = ReadFixWindow(Msg);
  if (!asked) {
    fix();
    return;
  }
  const int width = asked->Width != 0 ? asked->Width : Width();
  const int height = asked->Height != 0 ? asked->Height : Height();
  if (width != Width() || height != Height()) {
    if (WindowState() == wsMaximized) SetWindowState(wsNormal);
    // Every layout pass repeats the page's directives: a size asked for
    // again comes back where the window stands, a new one is centred.
    PlaceWindow(width, height, width != askedWidth_ || height != askedHeight_);
  }
  askedWidth_ = width;
  askedHeight_ = height;
  if (MainViewer) MainViewer->MinWidth = width - 1;
  fix();
}

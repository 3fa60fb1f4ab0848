// TForm1: the dispatcher's sub-commands, "____" NAME "____" ARGUMENTS —
// animation, global data, options, the sound list's settings page, the
// window pools, the help window, the main window's own links and the
// frames.
#include <filesystem>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/streamblocks.h"
#include "base/sysutils.h"
#include "shell/form1.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;

namespace {

// The whole number before the first "_" of `args`, and what follows it.
int SlotOf(const std::string& args, std::string* rest = nullptr) {
  const std::size_t bar = args.find('_');
  if (rest) *rest = bar == std::string::npos ? std::string() : args.substr(bar + 1);
  return StrToInt(args.substr(0, bar));
}

}  // namespace

void TForm1::SubCommand(std::string& Msg) {
  const std::size_t second = Msg.find(messagenames::TargetMark, messagenames::TargetMark.size());
  if (second == std::string::npos) return;
  const std::string name =
      gbk::upper(Trim(Msg.substr(messagenames::TargetMark.size(), second - messagenames::TargetMark.size())));
  const std::string args = Trim(Msg.substr(second + messagenames::TargetMark.size()));

  if (name == "ANIMATE") {
    const std::size_t blank = args.find(' ');
    Tools->Animate(gbk::upper(args.substr(0, blank)), blank == std::string::npos ? "" : args.substr(blank + 1));
  } else if (name == "SAVESTRINGTOGLDATA" || name == "SAVESTREAMTOGLDATA" || name == "SAVEGLDATATOFILE") {
    GlobalDataCommand(name, args);
  } else if (name == "SETOPTION") {
    std::string value;
    const int slot = SlotOf(args, &value);
    OptionPool.SetOption(slot, value);
  } else if (name == "GETOPTION") {
    Msg = OptionPool.GetOption(SlotOf(args));
  } else if (name == "CLEAROPTION") {
    OptionPool.ClearOptions();
  } else if (name == "VOLUMN") {
    Msg = std::to_string(OptionPool.GetCount());
  } else if (name == "HELPCLOSED") {
    HelpClosed();
  } else if (name == "SDIWINDOW") {
    PoolCommand(WindowPools::Popup, Msg, args);
  } else if (name == "INBWINDOW") {
    PoolCommand(WindowPools::Embedded, Msg, args);
  } else if (name == "HELPWINDOW") {
    Windows->ShowHelp(MainViewer ? MainViewer->ArchiveName : "", args);
  } else if (name == messagenames::TopTarget) {
    TopCommand(args);
  } else if (name == "CHANGEFRAME_W_R") {
    if (!Frames->Up()) return;
    const std::size_t bar = args.find('_');
    Frames->ChangeSize(args.substr(0, bar), bar == std::string::npos ? "" : args.substr(bar + 1));
  } else if (Frames->Up()) {
    Frames->OpenInFrame(name, args);
  }
}

void TForm1::GlobalDataCommand(const std::string& Name, const std::string& Args) {
  if (Name == "SAVESTRINGTOGLDATA") {
    if (!GlobalData) GlobalData = std::make_unique<TMemoryStream>();
    AppendStringWithLength(*GlobalData, Args);
    return;
  }
  // Both commands take only a file that a page may write: the global data
  // is read from a file only to be written to another.
  const auto file = pagefiles::InDataOrSystem(Args, pagefiles::Use::Write);
  if (!file) return;
  if (Name == "SAVESTREAMTOGLDATA") {
    if (!GlobalData) GlobalData = std::make_unique<TMemoryStream>();
    TFileStream source(*file, FileMode::OpenRead);
    AppendStreamWithSize(*GlobalData, source);
  } else if (GlobalData) {
    GlobalData->SaveToFile(*file);
  }
}

void TForm1::PoolCommand(WindowPools::Kind Pool, std::string& Msg, const std::string& Args) {
  const std::size_t blank = Args.find(' ');
  const std::string operation = gbk::upper(Trim(Args.substr(0, blank)));
  const std::string argument = blank == std::string::npos ? Args : Args.substr(blank + 1);
  static constexpr std::string_view kOperations[] = {"CREATE", "DELETE",      "SHOW",         "HIDE",
                                                     "INPUT",  "CHANGETITLE", "CHANGECAPTION"};
  for (std::string_view known : kOperations) {
    if (operation != known) continue;
    const std::string bookPath = MainViewer ? MainViewer->ArchiveName : "";
    if (operation == "DELETE") {
      try {
        Pools->Command(Pool, operation, argument, bookPath);
      } catch (const std::exception&) {
        // A window that cannot be deleted stays; the page goes on.
      }
    } else {
      Pools->Command(Pool, operation, argument, bookPath);
    }
    return;
  }
  std::string window = argument;
  if (window.ends_with('_')) window.pop_back();
  Msg = Pools->Exists(Pool, window) ? "1" : "0";
}

void TForm1::TopCommand(const std::string& Args) {
  if (Args.find("APPLICATION_CLOSE") != std::string::npos) {
    const std::size_t blank = Args.find(' ');
    const std::string value = blank == std::string::npos ? "" : Trim(Args.substr(blank + 1));
    CloseAllowed = value != "1";
    return;
  }
  if (gbk::upper(Args).find(messagenames::RunLink) == std::string::npos) Windows->HideHintAndHelp();
  // The link is a page's: its local path stays inside the install folder,
  // frameset or not.
  if (Frames->Up()) {
    Frames->TearDown(Args, PathOrigin::Page);
    return;
  }
  if (MainViewer) MainViewer->OpenURL(Args, PathOrigin::Page);
}

void TForm1::HelpClosed() {
  SoundList->EnableButtons();
  SoundList->Clear();
  if (SoundList->LoadList()) {
    ShowSoundPanel(false);
    return;
  }
  SoundList->Clear();
  std::error_code ec;
  fs::remove(paths::HostPath(ExeDir + installnames::SystemFile(installnames::SoundListFile)), ec);
  Panel3.Hide();
  ArrangePanels();
}

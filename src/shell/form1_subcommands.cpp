// TForm1: the dispatcher's sub-commands, "____" NAME "____" ARGUMENTS —
// animation, global data, options, the sound list's settings page, the
// window pools, the help window, the main window's own links and the
// frames.
#include <filesystem>
#include <optional>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/streamblocks.h"
#include "base/sysutils.h"
#include "base/targetwords.h"
#include "base/wordtable.h"
#include "shell/form1.h"
#include "shell/windowpool.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;
namespace tw = targetwords;

namespace {

// The whole number before the first "_" of `args`, and what follows it.
int SlotOf(const std::string& args, std::string* rest = nullptr) {
  const std::size_t bar = args.find(tw::ValueBar);
  if (rest) *rest = bar == std::string::npos ? std::string() : args.substr(bar + 1);
  return StrToInt(args.substr(0, bar));
}

}  // namespace

void TForm1::SubCommand(std::string& Msg) {
  const std::optional<messagenames::TargetedText> marked = messagenames::SplitTargeted(Msg);
  if (!marked) return;
  const std::string args = Trim(marked->Rest);

  // The targets the main window answers; another target names a frame.
  using Target = WordEntry<void (*)(TForm1&, std::string&, const std::string& Args)>;
  static constexpr Target kTargets[] = {
      {tw::Animate,
       [](TForm1& f, std::string&, const std::string& args) {
         const std::size_t blank = args.find(' ');
         f.Tools->Animate(gbk::upper(args.substr(0, blank)), blank == std::string::npos ? "" : args.substr(blank + 1));
       }},
      {tw::SaveStringToGlobalData,
       [](TForm1& f, std::string&, const std::string& args) { f.GlobalDataCommand(tw::SaveStringToGlobalData, args); }},
      {tw::SaveStreamToGlobalData,
       [](TForm1& f, std::string&, const std::string& args) { f.GlobalDataCommand(tw::SaveStreamToGlobalData, args); }},
      {tw::SaveGlobalDataToFile,
       [](TForm1& f, std::string&, const std::string& args) { f.GlobalDataCommand(tw::SaveGlobalDataToFile, args); }},
      {tw::SetOption,
       [](TForm1& f, std::string&, const std::string& args) {
         std::string value;
         const int slot = SlotOf(args, &value);
         f.OptionPool.SetOption(slot, value);
       }},
      {tw::GetOption,
       [](TForm1& f, std::string& msg, const std::string& args) { msg = f.OptionPool.GetOption(SlotOf(args)); }},
      {tw::ClearOption, [](TForm1& f, std::string&, const std::string&) { f.OptionPool.ClearOptions(); }},
      {tw::OptionCount,
       [](TForm1& f, std::string& msg, const std::string&) { msg = std::to_string(f.OptionPool.GetCount()); }},
      {tw::HelpClosed, [](TForm1& f, std::string&, const std::string&) { f.HelpClosed(); }},
      {tw::PopupWindows,
       [](TForm1& f, std::string& msg, const std::string& args) { f.PoolCommand(WindowPools::Popup, msg, args); }},
      {tw::EmbeddedWindows,
       [](TForm1& f, std::string& msg, const std::string& args) { f.PoolCommand(WindowPools::Embedded, msg, args); }},
      {tw::HelpWindow,
       [](TForm1& f, std::string&, const std::string& args) {
         f.Windows->ShowHelp(f.MainViewer ? f.MainViewer->ArchiveName : "", args);
       }},
      {messagenames::TopTarget, [](TForm1& f, std::string&, const std::string& args) { f.TopCommand(args); }},
      {tw::FrameSize,
       [](TForm1& f, std::string&, const std::string& args) {
         if (!f.Frames->Up()) return;
         const std::size_t bar = args.find(tw::ValueBar);
         f.Frames->ChangeSize(args.substr(0, bar), bar == std::string::npos ? "" : args.substr(bar + 1));
       }},
  };
  static constexpr WordTable<WordRule::Targeted, Target> kTable(kTargets);
  if (const Target* target = kTable.Find(Msg)) return target->Run(*this, Msg, args);
  if (Frames->Up()) Frames->OpenInFrame(gbk::upper(Trim(marked->Target)), args);
}

void TForm1::GlobalDataCommand(std::string_view Name, const std::string& Args) {
  if (Name == tw::SaveStringToGlobalData) {
    AppendGlobalData(static_cast<std::int64_t>(sizeof(std::int32_t) + Args.size()),
                     [&](TMemoryStream& data) { AppendStringWithLength(data, Args); });
    return;
  }
  // Both commands take only a file that a page may write: the global data
  // is read from a file only to be written to another.
  const auto file = pagefiles::InDataOrSystem(Args, pagefiles::Use::Write);
  if (!file) return;
  if (Name == tw::SaveStreamToGlobalData) {
    TFileStream source(*file, FileMode::OpenRead);
    AppendGlobalData(static_cast<std::int64_t>(sizeof(std::int64_t)) + source.Size(),
                     [&](TMemoryStream& data) { AppendStreamWithSize(data, source); });
  } else if (GlobalData) {
    GlobalData->SaveToFile(*file);
  }
}

void TForm1::AppendGlobalData(std::int64_t Bytes, const std::function<void(TMemoryStream&)>& Append) {
  if (!GlobalData) GlobalData = std::make_unique<TMemoryStream>();
  const std::int64_t before = GlobalData->Size();
  // The room is taken before a byte is read; a file that grew meanwhile
  // is taken back out when the rest does not fit.
  GlobalDataHeld.Resize(before + Bytes);
  try {
    Append(*GlobalData);
    GlobalDataHeld.Resize(GlobalData->Size());
  } catch (...) {
    GlobalData->SetSize(before);
    GlobalDataHeld.Resize(before);
    throw;
  }
}

void TForm1::PoolCommand(WindowPools::Kind Pool, std::string& Msg, const std::string& Args) {
  const std::size_t blank = Args.find(' ');
  const std::string operation = gbk::upper(Trim(Args.substr(0, blank)));
  const std::string argument = blank == std::string::npos ? Args : Args.substr(blank + 1);
  if (TSDIPool::IsOperation(operation)) {
    const std::string bookPath = MainViewer ? MainViewer->ArchiveName : "";
    if (operation == tw::PoolDelete) {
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
  if (window.ends_with(tw::ValueBar)) window.pop_back();
  Msg = Pools->Exists(Pool, window) ? tw::WindowFound : tw::WindowMissing;
}

void TForm1::TopCommand(const std::string& Args) {
  if (Args.find(tw::ApplicationClose) != std::string::npos) {
    const std::size_t blank = Args.find(' ');
    const std::string value = blank == std::string::npos ? "" : Trim(Args.substr(blank + 1));
    CloseAllowed = value != tw::CloseRefused;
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
    ShowSoundPanel();
    return;
  }
  SoundList->Clear();
  std::error_code ec;
  fs::remove(paths::HostPath(ExeDir + installnames::SystemFile(installnames::SoundListFile)), ec);
  Panel3.Hide();
  ArrangePanels();
}

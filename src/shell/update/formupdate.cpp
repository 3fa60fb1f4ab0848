#include "shell/update/formupdate.h"

#include <filesystem>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "package/zippackage.h"
#include "platform/application.h"
#include "platform/closewindow.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "shell/update/updatetexts.h"
#include "shell/update/updateverifier.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClientWidth = 232;
constexpr int kClientHeight = 123;
constexpr int kFontSize = 9;  // 12 pixels
// "宋体": the dialog's font.
constexpr std::string_view kFontName = "\xCB\xCE\xCC\xE5";
constexpr int kHttpPort = 80;
// How long a download centre gets to close after each request.
constexpr int kCloseWaitMs = 3000;
// The staged download's ending in cache\ until it is verified.
constexpr std::string_view kStagedSuffix = ".update";

struct Item {
  std::string Name, Server, Path;
};

// name "(" server path ")"; no server or no path leaves them empty.
Item ParseItem(const std::string& text) {
  // E.g. "A.pac(host/dir/a.pac)" gives name "A.pac", server "host" and path "/dir/a.pac", which
  // keeps its leading slash; a source without a slash keeps only the name, and a missing ')' takes
  // the rest of the text.
  Item item;
  const std::size_t open = text.find('(');
  item.Name = text.substr(0, open);
  if (open == std::string::npos) return item;
  const std::size_t close = text.find(')', open);
  const std::string source = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  const std::size_t slash = source.find('/');
  if (slash == std::string::npos) return item;
  item.Server = source.substr(0, slash);
  item.Path = source.substr(slash);
  return item;
}

void Remove(const std::string& systemPath) {
  // Errors go into the error_code and are ignored, so a file that is already gone is not a
  // failure.
  std::error_code ec;
  fs::remove(paths::HostPath(systemPath), ec);
}

void Extract(const std::string& package, const std::string& folder) {
  try {
    TZIPPackage zip(true);
    zip.Open(package);
    zip.ExtractAll(folder);
    zip.Close();
  } catch (const std::exception&) {
    // What could not be written out stays as it was; the package's own
    // message has been shown.
  }
}

}  // namespace

TFormUpdate::TFormUpdate(std::string ExeDir) : exeDir_(std::move(ExeDir)) {
  SetCaption(std::string(updatetexts::UpdateCaption));
  SetBorderStyle(bsSingle);
  SetBounds(0, 0, kClientWidth, kClientHeight);
  TFont font;
  font.Name = kFontName;
  font.Size = kFontSize;
  SetFont(font);
  // Each control's place in the 232 by 123 client area, set in one loop.
  struct Place {
    TControl& Control;
    int Left, Top, Width, Height;
  } places[] = {
      {Label1, 8, 10, 64, 14},       {lblFileCount, 76, 10, 148, 14}, {Label2, 8, 32, 64, 14},
      {lblCurFile, 76, 32, 148, 14}, {PBCurFile, 8, 52, 216, 16},     {Label3, 8, 78, 64, 14},
      {PBTotal, 8, 98, 216, 16},
  };
  for (Place& p : places) {
    p.Control.SetParent(this);
    p.Control.SetBounds(p.Left, p.Top, p.Width, p.Height);
  }
  Label1.SetCaption(std::string(updatetexts::UpdateFileCount));
  Label2.SetCaption(std::string(updatetexts::UpdateCurrentFile));
  Label3.SetCaption(std::string(updatetexts::UpdateTotal));
  // The downloader fills PBCurFile itself; PBTotal is moved only by Advance.
  Loader.SetProgressBar(&PBCurFile);
  Loader.SetPort(kHttpPort);
  Loader.OnStatus = [this](std::string& notice) { DownloadStatus(notice); };
}

void TFormUpdate::Run() {
  // When FormShow finds no item it can fetch, it finishes at once and the dialog is never shown.
  FormShow();
  if (!done_) ShowModal();
}

void TFormUpdate::FormShow() {
  Items.clear();
  std::string rest = UpdateList;
  // Splits at each ';' and keeps a final part that has none; empty parts become items with no
  // server, which DownloadNext skips.
  for (std::size_t end = rest.find(';'); end != std::string::npos; end = rest.find(';')) {
    Items.push_back(rest.substr(0, end));
    rest.erase(0, end + 1);
  }
  if (!rest.empty()) Items.push_back(rest);
  CurrentItem = 0;
  MainFetched = false;
  PBTotal.SetPosition(0);
  done_ = false;
  DownloadNext();
}

void TFormUpdate::DownloadNext() {
  // Advance runs for each skipped item too, so the total bar counts it; the loop returns as soon
  // as one download has started.
  for (; CurrentItem < static_cast<int>(Items.size()); Advance()) {
    const Item item = ParseItem(Items[CurrentItem]);
    // An item becomes system\ + its name: only a bare file name may.
    if (!paths::IsBareFileName(item.Name) || item.Server.empty()) continue;
    lblFileCount.SetCaption(IntToStr(CurrentItem + 1) + "/" + IntToStr(static_cast<int>(Items.size())));
    lblCurFile.SetCaption(item.Name);
    name_ = item.Name;
    path_ = item.Path;
    fetchingSignature_ = false;
    Loader.SetServer(item.Server);
    Loader.SetPath(path_);
    Loader.SetActive(true);
    return;
  }
  FinishUpdate();
}

void TFormUpdate::DownloadStatus(const std::string& Notice) {
  if (done_) return;
  // The item fetch and the signature fetch share this handler, and fetchingSignature_ tells which
  // one ended; notices other than these three do nothing.
  if (Notice == "FINISHED!") {
    Loader.SetActive(false);
    if (fetchingSignature_) SignatureFetched();
    else ItemFetched();
  } else if (Trim(Notice) == "SOCKETERROR" || Notice == updatetexts::UpdateNoConnection) {
    // A signature that cannot be fetched fails the verification of its
    // item only; an item that cannot be fetched ends the update.
    if (fetchingSignature_) {
      Remove(exeDir_ + "cache\\" + name_ + std::string(kStagedSuffix));
      Advance();
      DownloadNext();
    } else {
      Fail();
    }
  }
}

void TFormUpdate::ItemFetched() {
  // A staged file that cannot be saved skips the item without fetching its signature.
  if (!Loader.SaveToFile(exeDir_ + "cache\\" + name_ + std::string(kStagedSuffix))) {
    Advance();
    DownloadNext();
    return;
  }
  fetchingSignature_ = true;
  // The signature comes from the item's path plus the signature suffix, on the same server and
  // through the same downloader.
  Loader.SetPath(path_ + std::string(installnames::SignatureSuffix));
  Loader.SetActive(true);
}

void TFormUpdate::SignatureFetched() {
  const std::string staged = exeDir_ + "cache\\" + name_ + std::string(kStagedSuffix);
  const std::string signature = staged + std::string(installnames::SignatureSuffix);
  const bool saved = Loader.SaveToFile(signature);
  bool stored = false;
  // Only a Good result moves the staged file into system\; a missing or wrong signature, or a
  // failed rename, leaves stored false.
  if (saved && CheckUpdateSignature(paths::HostPath(staged)) == UpdateSignature::Good) {
    std::error_code ec;
    fs::rename(paths::HostPath(staged), paths::HostPath(exeDir_ + installnames::SystemFile(name_)), ec);
    stored = !ec;
  }
  // Both cache files are removed whatever the outcome; after a successful rename the staged one is
  // already gone.
  Remove(staged);
  Remove(signature);
  // MAIN, in any case, marks the reader itself as fetched, which FinishUpdate checks against the
  // update program.
  if (stored && gbk::upper(name_) == "MAIN") MainFetched = true;
  Advance();
  if (stored) Install(name_);
  DownloadNext();
}

void TFormUpdate::Install(const std::string& Name) {
  const std::string upper = gbk::upper(Name);
  const std::string package = exeDir_ + installnames::SystemFile(Name);
  // Prefixes are matched on the upper-cased name, so "ext_pac1" counts as EXT_PAC; a name with
  // none of the four prefixes is stored but not unpacked.
  if (upper.starts_with("EXT_PAC")) {
    Extract(package, exeDir_ + std::string(installnames::SystemFolder));
  } else if (upper.starts_with("EXT_DLC")) {
    // Both download-centre windows are asked to close, each given up to 3000 ms, before the
    // package is unpacked over the install folder.
    CloseCentre(installnames::DownloadCentreTitle);
    CloseCentre(installnames::OldDownloadCentreTitle);
    Extract(package, exeDir_);
    const std::string program = exeDir_ + std::string(installnames::DownloadCentreProgram);
    if (OnProgramUnpacked) OnProgramUnpacked(program);
    Current<Launcher>().StartProgram(paths::HostPath(program), {}, paths::HostPath(exeDir_));
  } else if (upper.starts_with("EXT_UNI")) {
    const std::string uninstaller = exeDir_ + std::string(installnames::UninstallProgram);
    std::error_code ec;
    // The uninstaller's presence is read before unpacking, so OnFirstUninstaller runs only when
    // this package brought it.
    const bool existed = fs::exists(paths::HostPath(uninstaller), ec);
    Extract(package, exeDir_);
    if (OnProgramUnpacked) OnProgramUnpacked(uninstaller);
    if (!existed && OnFirstUninstaller) OnFirstUninstaller(exeDir_);
  } else if (upper.starts_with("EXT_UPD")) {
    Extract(package, exeDir_);
    if (OnProgramUnpacked) OnProgramUnpacked(exeDir_ + std::string(installnames::UpdateProgram));
  }
}

void TFormUpdate::CloseCentre(std::string_view Title) {
  TCloseRequest request;
  request.WaitMs = kCloseWaitMs;
  request.OnNotFound = [] { Current<DialogService>().ShowMessage(updatetexts::TargetWindowMissing); };
  CloseWindowTitled(Title, request);
}

void TFormUpdate::Advance() {
  ++CurrentItem;
  const int last = static_cast<int>(Items.size()) - 1;
  // Percent of items passed, capped at the last index: with 5 items, CurrentItem 2 gives 2*100/4 =
  // 50, and 4 or 5 gives 100; a list of one item or none shows 100 at once.
  PBTotal.SetPosition(last > 0 ? std::min(CurrentItem, last) * 100 / last : 100);
}

void TFormUpdate::FinishUpdate() {
  std::error_code ec;
  // The warning shows only when MAIN was stored and the update program is not in the install
  // folder; an error from exists counts as absent.
  if (MainFetched && !fs::exists(paths::HostPath(exeDir_ + std::string(installnames::UpdateProgram)), ec))
    Current<DialogService>().ShowMessage(updatetexts::UpdateProgramMissing);
  done_ = true;
  // The modal result is set only when the dialog is shown modally; before Run shows it, done_
  // alone keeps it from showing.
  if (Modal()) SetModalResult(mrOk);
}

void TFormUpdate::Fail() {
  Current<DialogService>().ShowMessage(updatetexts::UpdateNoConnection);
  done_ = true;
  // A lost connection ends the whole application, not just this dialog.
  TerminateApplication();
  if (Modal()) SetModalResult(mrCancel);
}

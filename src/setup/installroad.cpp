#include "setup/installroad.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/streams.h"
#include "platform/closewindow.h"
#include "platform/eventguard.h"
#include "platform/homefolder.h"
#include "platform/launcher.h"
#include "platform/registry.h"
#include "platform/shellfolders.h"
#include "platform/shelllink.h"
#include "setup/destination.h"
#include "setup/installrecord.h"
#include "setup/keptentries.h"
#include "setup/ownshortcuts.h"
#include "setup/removetree.h"
#include "setup/samplebook.h"
#include "setup/setuplocks.h"
#include "setup/setuptexts.h"
#include "setup/writeplaces.h"

namespace fs = std::filesystem;

namespace {

// A package that older installations left and the reader no longer reads.
constexpr std::string_view kLeftoverPackage = "sys01.zvk";
// How long the download centre is given to close after each request.
constexpr int kCentreCloseWaitMs = 3000;

// The payload after the reader and its main package, with the progress
// shown once each is written; the download centre's program comes last.
// All but the update program go into the system folder.
struct TPayloadStep {
  std::string_view Name;
  int Progress;
  int ThenProgress = 0;
  bool InSystemFolder = true;
};
constexpr TPayloadStep kPayloadSteps[] = {
    {installnames::ShelfBook, 10},
    {installnames::StartBook, 20, 30},
    {installnames::ButtonPackage, 40},
    {"sys02.dat", 45},
    {installnames::HelpBook, 50},
    {installnames::UpdatePackage, 55},
    {installnames::DownloadCentrePackage, 60},
    {installnames::UninstallPackage, 67},
    {installnames::SoundPackage, 74},
    {"ogg.dll", 78},
    {"vorbis.dll", 80},
    {"vorbisenc.dll", 90},
    {"vorbisfile.dll", 96},
    {installnames::UpdateProgram, 99, 0, false},
};

// The step's item: its path in the payload and in the install folder.
std::string Target(const TPayloadStep& step) {
  return step.InSystemFolder ? installnames::SystemFile(step.Name) : std::string(step.Name);
}

std::string MainPackage() { return installnames::SystemFile(installnames::MainPackage); }
// The sample shelf file: written only where the folder has none, so that a
// reader's own shelves survive a new install.
std::string ShelfFile() { return installnames::SystemFile(installnames::ShelfFile); }

bool IsProgram(std::string_view target) { return target.ends_with(".exe"); }

// A file or folder of the install folder, found without regard to case.
fs::path InFolder(const fs::path& folder, std::string_view name) { return paths::HostPathIn(folder, name); }

fs::path EnsureSubfolder(const fs::path& folder, std::string_view name) {
  fs::path existing = InFolder(folder, name);
  if (fs::is_directory(existing)) return existing;
  fs::path made = folder / name;
  fs::create_directory(made);
  return made;
}

// A folder that the road writes into is a folder of the install folder: a
// link in its place, which would lead the writes elsewhere, is removed as
// a link and the folder made.
void EnsureOwnSubfolder(const fs::path& folder, std::string_view name) {
  if (fs::path existing = InFolder(folder, name); fs::is_symlink(existing)) fs::remove(existing);
  EnsureSubfolder(folder, name);
}

// The scratch files that an install or a reader killed while writing one of
// the installation's files left beside it; the next install removes them.
void RemoveScratchFiles(const fs::path& folder) {
  for (const std::string& item : TInstallRoad::PayloadItems()) RemoveReplacingScratch(InFolder(folder, item));
  RemoveReplacingScratch(InFolder(folder, installnames::UninstallProgram));
}

// The install folder and the folders in it that the road writes into, where
// they are folders already (a link in their place is replaced).
bool CanWriteInstallFolder(const fs::path& folder) {
  if (!CanWriteFolder(folder)) return false;
  for (std::string_view name : {std::string_view("system"), samplebook::BooksFolder}) {
    const fs::path inner = InFolder(folder, name);
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(inner, ec)) && !CanWriteFolder(inner)) return false;
  }
  return true;
}

// The message for the first place outside the install folder that the road
// writes and cannot: the home folder, the install record, the desktop
// entry; empty when all can be written.
std::string_view UnwritablePlace() {
  const fs::path home = HomeFolder();
  std::error_code ec;
  if (home.empty() || !fs::is_directory(home, ec) || !CanWriteFolder(home)) return setuptexts::NoHomeFolder;
  const RegistryStore& record = Current<RegistryStore>();
  if (!record.Usable() || !CanReplaceFile(record.WrittenFile())) return setuptexts::RecordUnusable;
  const fs::path desktop = Current<ShellFolders>().Desktop();
  if (!desktop.empty() && !CanReplaceFile(ShellLinkFile(desktop, installnames::ReaderShortcut)))
    return setuptexts::DesktopUnwritable;
  return {};
}

// In a folder that holds no install of ours, the first entry, relative to
// the folder, that installing would replace or could not use: a file or a
// link where the road needs a folder to write into (a link there is
// replaced), a file where it makes an empty folder (a link to a folder
// serves), whatever stands where it writes a file (the shelf file, written
// only where missing, apart) or where the reader unpacks the uninstaller;
// empty when there is none.
std::string PersonsEntryInTheWay(const fs::path& folder) {
  for (std::string_view name :
       {std::string_view("system"), samplebook::BooksFolder, std::string_view("cache"), std::string_view("data")}) {
    const fs::path inner = InFolder(folder, name);
    const bool writtenInto = name == "system" || name == samplebook::BooksFolder;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(inner, ec)) &&
        !fs::is_directory(writtenInto ? fs::symlink_status(inner, ec) : fs::status(inner, ec)))
      return inner.lexically_relative(folder).string();
  }
  for (const std::string& item : TInstallRoad::OwnItems()) {
    const fs::path file = InFolder(folder, item);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) return file.lexically_relative(folder).string();
  }
  return {};
}

// The reader empties its cache folder whenever it closes, deleting the
// files and links directly in it. In a folder that holds no install of
// ours, the first entry, relative to the folder, that this would take from
// the person: a link in place of cache, through which the emptying would
// reach the folder it leads to, or a file or link directly in cache; empty
// when there is none. What cache holds in folders of its own stays.
std::string PersonsEntryInCache(const fs::path& folder) {
  const fs::path cache = InFolder(folder, "cache");
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(cache, ec);
  if (fs::is_symlink(status)) return cache.lexically_relative(folder).string();
  if (!fs::is_directory(status)) return {};
  for (fs::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status inner = it->symlink_status(ec);
    if (fs::is_regular_file(inner) || fs::is_symlink(inner)) return it->path().lexically_relative(folder).string();
  }
  return {};
}

// Takes back what a first install into the folder wrote, by the folder's
// list of what stood there: the parts that an uninstall removes lose all
// that the list does not name, links not followed, and a folder that
// stood loses its list. A folder that the install made keeps its list,
// by which its making is undone. Without a list nothing was written.
void TakeBackFirstInstall(const fs::path& folder) {
  const std::optional<TKeptEntries> kept = TKeptEntries::Load(folder);
  if (!kept) return;
  TFolderRemoval removal(folder, kept->Entries());
  for (std::string_view part : RemovedParts())
    removal.Remove(InFolder(folder, part).lexically_relative(folder).string());
  if (kept->KeepsFolder()) ::unlink(KeptListFile(folder).c_str());
}

}  // namespace

std::vector<std::string> TInstallRoad::PayloadItems() {
  std::vector<std::string> items{std::string(installnames::ReaderProgram), MainPackage()};
  for (std::string_view module : installnames::ProgramModules) items.emplace_back(module);
  for (const TPayloadStep& step : kPayloadSteps) items.push_back(Target(step));
  for (std::string_view file : samplebook::Files) items.emplace_back(file);
  items.push_back(ShelfFile());
  items.emplace_back(installnames::DownloadCentreProgram);
  return items;
}

std::vector<std::string> TInstallRoad::OwnItems() {
  std::vector<std::string> items = PayloadItems();
  std::erase(items, ShelfFile());
  items.emplace_back(installnames::UninstallProgram);
  return items;
}

TInstallResult TInstallRoad::InstallFiles(std::string& destination) {
  // The folders made for the destination go again when it is refused (the
  // locks, which go first, taking their files with them); they stay once
  // the writing begins.
  TMadeFolders made;
  switch (CompleteDestination(destination, made)) {
    case TDestinationCheck::NoRoot: ShowTip(setuptexts::NoRootPrompt); return TInstallResult::NoRoot;
    case TDestinationCheck::Unnamable: ShowTip(setuptexts::FolderNameUnusable); return TInstallResult::FolderRefused;
    case TDestinationCheck::Protected:
    case TDestinationCheck::NotMade: ShowTip(setuptexts::FolderPrompt); return TInstallResult::FolderRefused;
    case TDestinationCheck::Ready: break;
  }
  ProcessMessages();
  const fs::path folder = destination;
  SetupLocks locks(folder);
  switch (locks.State()) {
    case TFolderLocks::SetupAtWork: ShowTip(setuptexts::SetupAtWork); return TInstallResult::SetupAtWork;
    case TFolderLocks::ReaderRunning:
      ShowTip(setuptexts::CloseReaderBeforeInstall);
      return TInstallResult::ReaderRunning;
    case TFolderLocks::Unusable:
      ShowTip(std::string(setuptexts::LockUnusable) + "\n" + gbk::fromUtf8(locks.Reason()));
      return TInstallResult::LockUnusable;
    case TFolderLocks::Taken: break;
  }
  // What would make the road fail is found before anything is written:
  // every place it writes is checked first.
  if (!CanWriteInstallFolder(folder)) {
    ShowTip(setuptexts::FolderNotWritable);
    return TInstallResult::FolderRefused;
  }
  if (std::string_view unwritable = UnwritablePlace(); !unwritable.empty()) {
    ShowTip(unwritable);
    return TInstallResult::Failed;
  }
  // A folder that a person already uses keeps what stands in it: the
  // installer asks first, lists it, and the uninstaller leaves it.
  // What stands where the road would write a file, or needs a folder, is
  // the person's there: it is not replaced, and the folder is refused; so
  // is a folder whose cache the reader would empty of the person's files.
  const bool installedBefore = HoldsAnInstall(folder);
  if (!installedBefore && !IsUnused(folder)) {
    if (const std::string inTheWay = PersonsEntryInTheWay(folder); !inTheWay.empty()) {
      ShowTip(std::string(setuptexts::FolderHoldsOurNames) + "\n" + gbk::fromUtf8(inTheWay));
      return TInstallResult::FolderRefused;
    }
    if (const std::string inCache = PersonsEntryInCache(folder); !inCache.empty()) {
      ShowTip(std::string(setuptexts::CacheInUse) + "\n" + gbk::fromUtf8(inCache));
      return TInstallResult::FolderRefused;
    }
    if (!(OnAskYesNo && OnAskYesNo(setuptexts::FolderInUse))) {
      if (!OnAskYesNo) ShowTip(setuptexts::FolderInUse);
      return TInstallResult::FolderRefused;
    }
  }
  if (OnWriting) OnWriting();
  const TInstallRecordValues recordBefore = ReadInstallRecord();
  try {
    // A folder that the road made carries its list already.
    if (!installedBefore) TKeptEntries::Take(folder).Save(folder);
    EnsureOwnSubfolder(folder, "system");
    EnsureOwnSubfolder(folder, samplebook::BooksFolder);
    RemoveScratchFiles(folder);
    const bool replaceReader = ReaderIsReplaced(folder);
    if (replaceReader) {
      ProcessMessages();
      WriteItem(folder, installnames::ReaderProgram);
      ProcessMessages();
      WriteItem(folder, MainPackage());
    }
    // The reader's modules go with it; a reader that is kept gets those it
    // lacks.
    for (std::string_view module : installnames::ProgramModules)
      if (replaceReader || !fs::exists(fs::symlink_status(InFolder(folder, module)))) WriteItem(folder, module);
    ProcessMessages();
    // The leftover is an older installation's; in a folder without one, a
    // file of that name is the person's.
    fs::path leftover = InFolder(folder, installnames::SystemFile(kLeftoverPackage));
    if (installedBefore && fs::exists(fs::symlink_status(leftover))) fs::remove(leftover);
    for (const TPayloadStep& step : kPayloadSteps) {
      WriteItem(folder, Target(step));
      Progress(step.Progress);
      if (step.ThenProgress) Progress(step.ThenProgress);
      ProcessMessages();
    }
    // The sample book comes with the programs: a new install replaces it
    // and its notes template together, as they belong to each other. The
    // notes a reader saved with the template live in data\ and stay.
    for (std::string_view file : samplebook::Files) WriteItem(folder, file);
    ProcessMessages();
    if (!fs::exists(fs::symlink_status(InFolder(folder, ShelfFile())))) WriteItem(folder, ShelfFile());
    Progress(100);
    CloseWindowTitled(installnames::DownloadCentreTitle,
                      {SenderHandle, kCentreCloseWaitMs, [this] { ShowTip(setuptexts::WindowNotFound); },
                       [this] { ProcessMessages(); }});
    WriteItem(folder, installnames::DownloadCentreProgram);
    EnsureSubfolder(folder, "cache");
    EnsureSubfolder(folder, "data");
    ProcessMessages();
    WriteInstallRecord(folder);
    CreateDesktopLink(InFolder(folder, installnames::ReaderProgram));
    ProcessMessages();
  } catch (const std::exception&) {
    // A new install leaves nothing half-made, its record included: the
    // record stands again as it stood, naming the installation it named.
    // Over an installation, what was written stays for the next install
    // to complete, as what it replaced is gone.
    if (!installedBefore || made.Any()) {
      TakeBackFirstInstall(folder);
      RestoreInstallRecord(recordBefore);
    }
    ShowTip(setuptexts::FailurePrompt);
    return TInstallResult::Failed;
  }
  made.Keep();
  return TInstallResult::Completed;
}

bool TInstallRoad::StartReader(std::string_view destination) const {
  const fs::path folder(destination);
  return Current<Launcher>().StartProgram(InFolder(folder, installnames::ReaderProgram), {}, folder);
}

// The reader is written when it is missing or when the installed main
// package is older than it; a package that cannot be read counts as
// version 0.
bool TInstallRoad::ReaderIsReplaced(const fs::path& folder) const {
  if (!fs::exists(InFolder(folder, installnames::ReaderProgram))) return true;
  const fs::path main = InFolder(folder, MainPackage());
  if (!fs::exists(main)) return true;
  TZIPPackage package(true);
  int version = package.OpenQuiet(paths::SystemPath(main)) ? package.Trailer.Version : 0;
  package.Close();
  return version < installnames::ReaderVersion;
}

// Replaces the item's file byte for byte. The new file is renamed over the
// old one, so a program that is running keeps its old file until it ends.
void TInstallRoad::WriteItem(const fs::path& folder, std::string_view target) {
  const fs::path file = InFolder(folder, target);
  payload_.Write(target, file);
  if (IsProgram(target) && ::chmod(file.c_str(), 0755) != 0)
    throw EStreamError("Cannot mark \"" + file.string() + "\" as a program.");
}

void TInstallRoad::CreateDesktopLink(const fs::path& reader) const {
  fs::path desktop = Current<ShellFolders>().Desktop();
  if (desktop.empty()) return;
  TShellLink link;
  link.Path = reader;
  link.WorkingDirectory = reader.parent_path();
  link.Description = setuptexts::ReaderShortcutDescription;
  link.IconLocation = reader;
  // The older name goes once the entry that takes its place is there, where
  // it was an older install's of this folder.
  SaveShellLink(link, desktop, installnames::ReaderShortcut);
  RemoveEntryLeadingInto(ShellLinkFile(desktop, installnames::OldReaderShortcut), reader.parent_path());
}

void TInstallRoad::ShowTip(std::string_view tip) const {
  if (OnShowTip) OnShowTip(tip);
}

void TInstallRoad::Progress(int position) const {
  if (OnProgress) OnProgress(position);
}

void TInstallRoad::ProcessMessages() const {
  if (OnProcessMessages) OnProcessMessages();
}

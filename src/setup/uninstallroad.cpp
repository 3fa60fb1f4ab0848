#include "setup/uninstallroad.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/streams.h"
#include "platform/closewindow.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "platform/shellfolders.h"
#include "platform/shelllink.h"
#include "setup/installrecord.h"
#include "setup/installroad.h"
#include "setup/keptentries.h"
#include "setup/ownshortcuts.h"
#include "setup/protectedfolders.h"
#include "setup/removetree.h"
#include "setup/samplebook.h"
#include "setup/setuplocks.h"
#include "setup/setuptexts.h"
#include "setup/writeplaces.h"

namespace fs = std::filesystem;

namespace {

// How long each download centre is given to close after each request.
constexpr int kCentreCloseWaitMs = 1500;

fs::path InFolder(const fs::path& folder, std::string_view name) { return paths::HostPathIn(folder, name); }

bool Present(const fs::path& file) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
}

// The data, cache, system and download parts of the folder are folders: a
// link to one goes as a link, and any other file of such a name (a file of
// the person's, a link to a file, a link that leads nowhere) is none of
// them and stays.
bool IsFolderPart(const fs::path& entry) {
  std::error_code ec;
  return fs::is_directory(fs::status(entry, ec));
}

// The uninstaller removes its own file only where it belongs to the
// installation: a copy started from elsewhere (a build folder, with the
// install folder given from outside) stays.
bool LiesIn(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  return fs::equivalent(file.parent_path(), folder, ec);
}

}  // namespace

TUninstallResult TUninstallRoad::Run() {
  if (folder_.empty()) {
    ShowTip(setuptexts::AlreadyRemoved);
    return TUninstallResult::AlreadyRemoved;
  }
  // The folder's locks also keep a reader from starting here while its
  // files go. Readers of other install folders do not matter.
  SetupLocks locks(folder_);
  switch (locks.State()) {
    case TFolderLocks::SetupAtWork: ShowTip(setuptexts::SetupAtWork); return TUninstallResult::SetupAtWork;
    case TFolderLocks::ReaderRunning: ShowTip(setuptexts::CloseReaderFirst); return TUninstallResult::ReaderRunning;
    case TFolderLocks::Unusable:
      ShowTip(std::string(setuptexts::LockUnusable) + "\n" + gbk::fromUtf8(locks.Reason()));
      return TUninstallResult::LockUnusable;
    case TFolderLocks::Taken: break;
  }
  TCloseRequest request{SenderHandle, kCentreCloseWaitMs, [this] { ShowTip(setuptexts::WindowNotFound); }, {}};
  CloseWindowTitled(installnames::DownloadCentreTitle, request);
  CloseWindowTitled(installnames::OldDownloadCentreTitle, request);

  // What stood in the folder before the first install stays; nothing goes
  // from another mount. Without a whole list, nothing tells the person's
  // files from the reader's: all stays but the installation's own files.
  const std::optional<TKeptEntries> listed = TKeptEntries::Load(folder_);
  const TKeptEntries kept = listed ? *listed : TKeptEntries::AllBut(folder_, TInstallRoad::OwnItems());
  TFolderRemoval removal(folder_, kept.Entries());
  // Only a folder that holds the reader is removed. The reader is the last
  // of the installation to go, so that while anything else of it is left
  // the uninstaller, run again, finishes the removal; once it is gone only
  // the uninstaller itself may still be there.
  const fs::path reader = InFolder(folder_, installnames::ReaderProgram);
  if (!Present(reader)) {
    // Without its list, which went before the uninstaller's own file, the
    // folder may be one that stood before the install: it stays.
    if (!AnythingLeft(removal)) RemoveSelf(locks, kept);
    ShowTip(setuptexts::AlreadyRemoved);
    return TUninstallResult::AlreadyRemoved;
  }
  if (!CanWriteFolder(folder_)) {
    ShowTip(setuptexts::UninstallFolderNotWritable);
    return TUninstallResult::NotWritable;
  }
  for (std::string_view program : {installnames::DownloadCentreProgram, installnames::UpdateProgram})
    removal.Remove(Relative(InFolder(folder_, program)));
  // The reader's plug-in modules go with it.
  for (std::string_view module : installnames::ProgramModules) {
    removal.Remove(Relative(InFolder(folder_, module)));
    RemoveReplacingScratch(InFolder(folder_, module));
  }
  // What an install or a reader killed while writing a program left.
  for (std::string_view program : {installnames::ReaderProgram, installnames::DownloadCentreProgram,
                                   installnames::UpdateProgram, installnames::UninstallProgram})
    RemoveReplacingScratch(InFolder(folder_, program));
  if (Removable()) {
    for (std::string_view name : RemovedFolders)
      if (const fs::path part = InFolder(folder_, name); IsFolderPart(part)) removal.Remove(Relative(part));
    RemoveSampleBook(removal);
  }
  // What could not go is named, and the installation is not reported as
  // removed: the reader stays, so that the uninstaller, run again once
  // those files can go, finishes.
  if (!removal.Stuck().empty()) {
    ShowTip(StuckMessage(removal.Stuck()));
    return TUninstallResult::Incomplete;
  }
  // The record and the entries go only where they are this installation's:
  // another one, in another folder, keeps its own under the same names.
  if (RecordsFolder(folder_)) DeleteInstallRecord();
  RemoveShortcuts();
  ::unlink(reader.c_str());
  // The uninstaller's own file and the locks go before the last message,
  // so that nothing is left while it shows, nor when it is never answered.
  RemoveSelf(locks, kept);
  ShowTip(DoneMessage(removal.MountsLeft(), listed ? std::vector<std::string_view>{} : PartsLeft()));
  return TUninstallResult::Completed;
}

// A folder such as /usr or the home folder never loses its own data, cache,
// system or download folders, nor is it removed.
bool TUninstallRoad::Removable() const { return !IsProtectedFolder(folder_); }

std::string TUninstallRoad::Relative(const fs::path& path) const { return path.lexically_relative(folder_).string(); }

// Whether anything that the removal takes, the reader apart, is still in
// the folder.
bool TUninstallRoad::AnythingLeft(const TFolderRemoval& removal) const {
  std::vector<std::string_view> parts{installnames::DownloadCentreProgram, installnames::UpdateProgram};
  if (Removable()) {
    for (std::string_view name : RemovedFolders)
      if (IsFolderPart(InFolder(folder_, name))) parts.push_back(name);
    parts.insert(parts.end(), std::begin(samplebook::Files), std::end(samplebook::Files));
  }
  return std::ranges::any_of(
      parts, [&](std::string_view part) { return removal.HasRemovable(Relative(InFolder(folder_, part))); });
}

// The data, cache, system and download folders that stand in the folder.
std::vector<std::string_view> TUninstallRoad::PartsLeft() const {
  std::vector<std::string_view> left;
  for (std::string_view name : RemovedFolders)
    if (Present(InFolder(folder_, name))) left.push_back(name);
  return left;
}

// The last steps: the folder's locks let go, with their files, the list of
// what the folder kept, the uninstaller's own file and, when that leaves it
// empty, the folder, unless it stood before the install or may have; then
// the levels above it that the install made, innermost first, while each
// is empty.
// A level goes only while the folder still lies below it: moved elsewhere,
// the folder has other levels above it, which the install did not make.
void TUninstallRoad::RemoveSelf(SetupLocks& locks, const TKeptEntries& kept) const {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(folder_, ec);
  locks.Release();
  ::unlink(KeptListFile(folder_).c_str());
  RemoveReplacingScratch(KeptListFile(folder_));
  if (LiesIn(self_, folder_)) ::unlink(self_.c_str());
  if (!Removable() || kept.KeepsFolder() || ::rmdir(folder_.c_str()) != 0 || ec) return;
  const std::vector<fs::path>& levels = kept.MadeLevelsAbove();
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    const fs::path below = real.lexically_relative(*level);
    if (below.empty() || *below.begin() == ".." || below == "." || IsProtectedFolder(*level) ||
        ::rmdir(level->c_str()) != 0)
      return;
  }
}

// The books folder keeps the reader's own books; it goes only when the
// sample book was all it held. A link put in its place is removed as a
// link: the files of the folder it leads to are not the installation's.
// What the person kept there stays.
void TUninstallRoad::RemoveSampleBook(TFolderRemoval& removal) const {
  const fs::path books = InFolder(folder_, samplebook::BooksFolder);
  std::error_code ec;
  if (fs::is_symlink(books, ec)) {
    removal.Remove(Relative(books));
    return;
  }
  for (std::string_view file : samplebook::Files) {
    removal.Remove(Relative(InFolder(folder_, file)));
    RemoveReplacingScratch(InFolder(folder_, file));
  }
  if (!removal.Kept(Relative(books))) ::rmdir(books.c_str());
}

// "卸载完成!", the mount points that were left, one a line, and the parts
// of the folder that were left for want of its list, on one line.
std::string TUninstallRoad::DoneMessage(const std::vector<fs::path>& mounts,
                                        const std::vector<std::string_view>& partsLeft) {
  std::string text(setuptexts::RemovalDone);
  if (!mounts.empty()) {
    text.append("\n").append(setuptexts::MountsLeft);
    for (const fs::path& mount : mounts) text.append("\n").append(gbk::fromUtf8(mount.string()));
  }
  if (!partsLeft.empty()) {
    text.append("\n").append(setuptexts::UnlistedPartsLeft);
    std::string_view separator = "\n";
    for (std::string_view part : partsLeft) {
      text.append(separator).append(part);
      separator = " ";
    }
  }
  return text;
}

// "以下文件无法删除，卸载没有完成，请处理后再卸载：", the first file in
// the install folder, and how many there are when more than one.
std::string TUninstallRoad::StuckMessage(const std::vector<fs::path>& stuck) const {
  std::string text(setuptexts::RemovalStuck);
  text.append("\n").append(gbk::fromUtf8(Relative(stuck.front())));
  if (stuck.size() > 1)
    text.append(" ")
        .append(setuptexts::StuckCountBefore)
        .append(std::to_string(stuck.size()))
        .append(setuptexts::StuckCountAfter);
  return text;
}

// An entry goes when it starts a program of the install folder; the web
// links of the programs group go with the group, once no entry in it
// starts a program of another installation. Scratch files that writers of
// the entries killed before they ended left go too.
void TUninstallRoad::RemoveShortcuts() const {
  ShellFolders& folders = Current<ShellFolders>();
  if (fs::path desktop = folders.Desktop(); !desktop.empty()) {
    for (std::string_view name :
         {installnames::OldReaderShortcut, installnames::OlderReaderShortcut, installnames::ReaderShortcut})
      RemoveEntryLeadingInto(ShellLinkFile(desktop, name), folder_);
  }
  if (fs::path programs = folders.Programs(); !programs.empty()) {
    const fs::path group = programs / gbk::toUtf8(installnames::ProgramsGroup);
    bool othersLeft = false;
    for (std::string_view name :
         {installnames::ReaderShortcut, installnames::DownloadCentreShortcut, installnames::UninstallShortcut})
      othersLeft = !RemoveEntryLeadingInto(ShellLinkFile(group, name), folder_) || othersLeft;
    if (othersLeft) return;
    for (std::string_view name : {installnames::HomePageShortcut, installnames::HelpShortcut}) {
      const fs::path entry = ShellLinkFile(group, name);
      ::unlink(entry.c_str());
      RemoveReplacingScratch(entry);
    }
    ::rmdir(group.c_str());
  }
}

void TUninstallRoad::ShowTip(std::string_view text) const {
  Current<DialogService>().MessageBox(text, setuptexts::UninstallCaption, MB_OK);
}

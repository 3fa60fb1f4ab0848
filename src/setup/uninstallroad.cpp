#include "setup/uninstallroad.h"

#include <unistd.h>

#include <optional>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/streams.h"
#include "platform/closewindow.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "platform/instancelock.h"
#include "platform/shellfolders.h"
#include "platform/shelllink.h"
#include "setup/installrecord.h"
#include "setup/protectedfolders.h"
#include "setup/removetree.h"
#include "setup/samplebook.h"
#include "setup/setuptexts.h"

namespace fs = std::filesystem;

namespace {

// How long each download centre is given to close after each request.
constexpr int kCentreCloseWaitMs = 1500;

constexpr std::string_view kRemovedFolders[] = {"data", "cache", "system", "download"};

fs::path InFolder(const fs::path& folder, std::string_view name) { return paths::HostPathIn(folder, name); }

bool Present(const fs::path& file) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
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
  // A folder such as /usr or the home folder never loses its own data,
  // cache, system or download folders, nor is it removed.
  const bool removable = !IsProtectedFolder(folder_);
  TCloseRequest request{SenderHandle, kCentreCloseWaitMs, [this] { ShowTip(setuptexts::WindowNotFound); }, {}};
  CloseWindowTitled(installnames::DownloadCentreTitle, request);
  CloseWindowTitled(installnames::OldDownloadCentreTitle, request);

  // Only a folder that holds the reader is removed.
  const fs::path reader = InFolder(folder_, installnames::ReaderProgram);
  if (!Present(reader)) {
    ShowTip(setuptexts::AlreadyRemoved);
    return TUninstallResult::AlreadyRemoved;
  }
  // A reader started from this folder holds the folder's lock; taking it
  // also keeps a reader from starting here while its files go. Readers of
  // other install folders do not matter.
  std::optional<InstanceLock> readerLock;
  if (!RunDroppingErrors([&] { readerLock.emplace(InstanceLock::ForFolder(installnames::ReaderLock, folder_)); }) ||
      !readerLock->Owned() || ::unlink(reader.c_str()) != 0) {
    ShowTip(setuptexts::CloseReaderFirst);
    return TUninstallResult::ReaderRunning;
  }
  for (std::string_view program : {installnames::DownloadCentreProgram, installnames::UpdateProgram})
    ::unlink(InFolder(folder_, program).c_str());
  // The reader's plug-in modules go with it.
  for (std::string_view module : installnames::ProgramModules) {
    ::unlink(InFolder(folder_, module).c_str());
    RemoveReplacingScratch(InFolder(folder_, module));
  }
  // What an install or a reader killed while writing a program left.
  for (std::string_view program : {installnames::ReaderProgram, installnames::DownloadCentreProgram,
                                   installnames::UpdateProgram, installnames::UninstallProgram})
    RemoveReplacingScratch(InFolder(folder_, program));

  if (removable) {
    for (std::string_view name : kRemovedFolders) RemoveTree(InFolder(folder_, name));
    RemoveSampleBook();
  }
  DeleteInstallRecord();
  RemoveShortcuts();
  ShowTip(setuptexts::RemovalDone);

  if (LiesIn(self_, folder_)) ::unlink(self_.c_str());
  if (removable) ::rmdir(folder_.c_str());
  return TUninstallResult::Completed;
}

// The books folder keeps the reader's own books; it goes only when the
// sample book was all it held. A link put in its place is removed as a
// link: the files of the folder it leads to are not the installation's.
void TUninstallRoad::RemoveSampleBook() const {
  const fs::path books = InFolder(folder_, samplebook::BooksFolder);
  std::error_code ec;
  if (fs::is_symlink(books, ec)) {
    ::unlink(books.c_str());
    return;
  }
  for (std::string_view file : samplebook::Files) {
    ::unlink(InFolder(folder_, file).c_str());
    RemoveReplacingScratch(InFolder(folder_, file));
  }
  ::rmdir(books.c_str());
}

void TUninstallRoad::RemoveShortcuts() const {
  ShellFolders& folders = Current<ShellFolders>();
  if (fs::path desktop = folders.Desktop(); !desktop.empty()) {
    for (std::string_view name :
         {installnames::OldReaderShortcut, installnames::OlderReaderShortcut, installnames::ReaderShortcut})
      ::unlink(ShellLinkFile(desktop, name).c_str());
  }
  if (fs::path programs = folders.Programs(); !programs.empty()) {
    const fs::path group = programs / gbk::toUtf8(installnames::ProgramsGroup);
    for (std::string_view name :
         {installnames::ReaderShortcut, installnames::DownloadCentreShortcut, installnames::HomePageShortcut,
          installnames::HelpShortcut, installnames::UninstallShortcut})
      ::unlink(ShellLinkFile(group, name).c_str());
    ::rmdir(group.c_str());
  }
}

void TUninstallRoad::ShowTip(std::string_view text) const {
  Current<DialogService>().MessageBox(text, setuptexts::UninstallCaption, MB_OK);
}

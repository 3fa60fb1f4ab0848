/*
 * Records what stood in an install folder's removed parts before the first install, writes that
 * record to the folder's list file as a header line and zero-ended entries, and reads it back.
 * Take walks the parts as they stand, MadeFolder gives the list of a folder the install made, and
 * AllBut stands in when no list loads. Load and Save share one format, in which an entry beginning
 * with "/" is a made level above the folder.
 */
#include "setup/keptentries.h"

#include "base/installnames.h"
#include "base/paths.h"
#include "base/streams.h"
#include "platform/instancelock.h"
#include "setup/mountid.h"
#include "setup/samplebook.h"

namespace fs = std::filesystem;

namespace {

// The list's first line; entries follow, each ended by a zero byte, which no
// file name holds. An entry that begins with "/", which no relative path
// does, is a level above the folder that the install made.
constexpr std::string_view kHeader = "goreader kept entries 1\n";
// The entry that names the folder itself.
constexpr std::string_view kFolderItself = ".";

// True for anything standing at the path, a dangling link included, since the link itself is
// examined; a status that cannot be read counts as absent.
bool Present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

std::vector<std::string_view> RemovedParts() {
  std::vector<std::string_view> parts{installnames::ReaderProgram, installnames::UpdateProgram,
                                      installnames::DownloadCentreProgram, installnames::UninstallProgram};
  parts.insert(parts.end(), std::begin(installnames::ProgramModules), std::end(installnames::ProgramModules));
  parts.insert(parts.end(), std::begin(RemovedFolders), std::end(RemovedFolders));
  parts.push_back(samplebook::BooksFolder);
  return parts;
}

fs::path KeptListFile(const fs::path& folder) { return folder / installnames::KeptListFile; }

TKeptEntries TKeptEntries::Take(const fs::path& folder) {
  TKeptEntries kept;
  // A taken list always keeps the folder itself, unlike MadeFolder's.
  kept.entries_.emplace(kFolderItself);
  // Parts and subfolders on another mount are listed but not walked into.
  const std::optional<TMountId> mount = MountIdOf(folder);
  for (std::string_view part : RemovedParts()) {
    const fs::path found = paths::HostPathIn(folder, part);
    if (!Present(found)) continue;
    // Keyed by the name as found on disk, so it matches the relative paths that the walk below
    // records.
    kept.entries_.insert(found.filename().string());
    std::error_code ec;
    // A link or plain file is listed alone, and so is a folder mounted elsewhere.
    if (!fs::is_directory(fs::symlink_status(found, ec)) || MountIdOf(found) != mount) continue;
    // Unreadable subfolders are skipped; any other error ends this part's walk, keeping what was
    // listed so far.
    for (fs::recursive_directory_iterator it(found, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      // For folder /f and /f/data/a/b.txt this adds "data/a/b.txt".
      kept.entries_.insert(it->path().lexically_relative(folder).string());
      if (it->is_directory(ec) && !it->is_symlink(ec) && MountIdOf(it->path()) != mount) it.disable_recursion_pending();
    }
  }
  return kept;
}

// Entries stay empty, so KeepsFolder is false and nothing inside is kept.
TKeptEntries TKeptEntries::MadeFolder(std::vector<fs::path> levelsAbove) {
  TKeptEntries made;
  made.madeAbove_ = std::move(levelsAbove);
  return made;
}

std::optional<TKeptEntries> TKeptEntries::Load(const fs::path& folder) {
  std::string bytes;
  try {
    bytes = ReadRegularFileBytes(KeptListFile(folder));
  } catch (const EStreamError&) {
    return std::nullopt;
  }
  // Any other first line, or a file shorter than it, is no list.
  if (!bytes.starts_with(kHeader)) return std::nullopt;
  TKeptEntries kept;
  std::string_view rest = std::string_view(bytes).substr(kHeader.size());
  // Each pass takes the text up to the next zero byte: header then "data\0/home/a\0" gives the
  // entry "data" and the made level "/home/a".
  for (std::size_t end; (end = rest.find('\0')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
    const std::string_view entry = rest.substr(0, end);
    if (entry.starts_with('/')) kept.madeAbove_.emplace_back(entry);
    else kept.entries_.emplace(entry);
  }
  // An entry without its end: the list was cut short, and what it lost
  // would go.
  if (!rest.empty()) return std::nullopt;
  return kept;
}

// Each own item is resolved in the folder first, so the erased key carries the letters Take
// recorded; "." is never erased, so the folder stays.
TKeptEntries TKeptEntries::AllBut(const fs::path& folder, const std::vector<std::string>& own) {
  TKeptEntries kept = Take(folder);
  for (const std::string& item : own)
    kept.entries_.erase(paths::HostPathIn(folder, item).lexically_relative(folder).string());
  return kept;
}

bool TKeptEntries::KeepsFolder() const { return entries_.contains(std::string(kFolderItself)); }

void TKeptEntries::Save(const fs::path& folder) const {
  std::string bytes(kHeader);
  // Entries come out sorted; the levels follow in stored order and, as whole paths starting with
  // "/", Load sorts them apart again.
  for (const std::string& entry : entries_) bytes.append(entry).push_back('\0');
  for (const fs::path& level : madeAbove_) bytes.append(level.string()).push_back('\0');
  ReplaceFileBytesAndSweep(KeptListFile(folder), bytes);
}

bool HoldsAnInstall(const fs::path& folder) {
  return Present(KeptListFile(folder)) || Present(paths::HostPathIn(folder, installnames::ReaderProgram)) ||
         Present(paths::HostPathIn(folder, installnames::SystemFile(installnames::MainPackage)));
}

bool IsUnused(const fs::path& folder) {
  const std::string ours[] = {InstanceLock::FolderLockFile(installnames::SetupLock, folder).filename().string(),
                              InstanceLock::FolderLockFile(installnames::ReaderLock, folder).filename().string()};
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != ours[0] && name != ours[1] && !IsReplacingScratchOf(name, installnames::KeptListFile)) return false;
  }
  // An empty folder gives true; one that cannot be opened or read to the end gives false.
  return !ec;
}

#pragma once
// The uninstaller's road, run once the user has said yes: it closes the
// download centres, refuses while the reader runs or another installer or
// uninstaller works on the folder, or its lock cannot be used, deletes the
// programs and the reader's plug-in modules, removes the data, cache,
// system and download folders directly (a file of one of those names is no
// such folder and stays) and the sample book the installer wrote (the
// reader's own books stay), deletes the installation's registry key and
// shortcuts, then the reader, then the uninstaller itself and, when empty,
// the install folder with the empty levels above it that the install
// made, and says it is done. What stood in the folder before the
// first install stays, the folder itself included (setup/keptentries.h),
// and so does every mount point in it, which the last message names; a
// folder whose list is missing or damaged keeps all of its data, cache,
// system and download folders but the installation's own files, and the
// last message names those folders. The reader goes last so that a
// removal cut short, or one that met files it could not remove, is
// finished by the next run. Messages go through the dialog service.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class SetupLocks;
class TKeptEntries;
class TFolderRemoval;

enum class TUninstallResult {
  Completed,
  // No reader in the folder: nothing was removed, unless a removal cut
  // short had left no more than the uninstaller itself, which goes.
  AlreadyRemoved,
  ReaderRunning,  // nothing was removed
  SetupAtWork,    // another installer or uninstaller works on the folder; nothing was removed
  NotWritable,    // the folder cannot be written; nothing was removed
  LockUnusable,   // the folder's lock cannot be used, the message says why; nothing was removed
  // Files of the installation could not be removed, the message names them;
  // the reader, the uninstaller, the record and the entries stay, so that a
  // run once they can go finishes the removal.
  Incomplete,
};

class TUninstallRoad {
public:
  // `folder`: the install folder, which is the uninstaller's own folder;
  // `self`: the uninstaller's program file.
  TUninstallRoad(std::filesystem::path folder, std::filesystem::path self)
      : folder_(std::move(folder)), self_(std::move(self)) {}

  // The uninstaller's window handle, sent with its requests.
  std::int32_t SenderHandle = 0;

  TUninstallResult Run();

private:
  void ShowTip(std::string_view text) const;
  bool Removable() const;
  // A path in the install folder, relative to it.
  std::string Relative(const std::filesystem::path& path) const;
  bool AnythingLeft(const TFolderRemoval& removal) const;
  void RemoveSampleBook(TFolderRemoval& removal) const;
  std::vector<std::string_view> PartsLeft() const;
  static std::string DoneMessage(const std::vector<std::filesystem::path>& mounts,
                                 const std::vector<std::string_view>& partsLeft);
  std::string StuckMessage(const std::vector<std::filesystem::path>& stuck) const;
  void RemoveShortcuts() const;
  void RemoveSelf(SetupLocks& locks, const TKeptEntries& kept) const;

  std::filesystem::path folder_;
  std::filesystem::path self_;
};

#pragma once
// The uninstaller's road, run once the user has said yes: it closes the
// download centres, refuses while the reader runs or another installer or
// uninstaller works on the folder, deletes the programs and the reader's
// plug-in modules, removes the data, cache, system and download folders
// directly and the sample book the installer wrote (the reader's own books
// stay), deletes the installation's registry key and shortcuts, then the
// reader, and finally removes the uninstaller itself and, when empty, the
// install folder. The reader goes last so that a removal cut short is
// finished by the next run. Messages go
// through the dialog service.
#include <cstdint>
#include <filesystem>
#include <functional>

class SetupLocks;

enum class TUninstallResult {
  Completed,
  // No reader in the folder: nothing was removed, unless a removal cut
  // short had left no more than the uninstaller itself, which goes.
  AlreadyRemoved,
  ReaderRunning,  // nothing was removed
  SetupAtWork,    // another installer or uninstaller works on the folder; nothing was removed
  NotWritable,    // the folder cannot be written; nothing was removed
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
  bool AnythingLeft() const;
  void RemoveSampleBook() const;
  void RemoveShortcuts() const;
  bool RemoveEntryLeadingHere(const std::filesystem::path& entry) const;
  void RemoveSelf(SetupLocks& locks) const;

  std::filesystem::path folder_;
  std::filesystem::path self_;
};

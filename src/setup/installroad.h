#pragma once
// The install road: what the installer does once the destination is chosen.
// It checks and completes the destination, decides whether the reader
// itself and its plug-in modules are replaced (by the version of the
// installed main package; a missing module is always written), writes the
// payload item by item with the progress after each, then the sample
// book with its notes template and, where none is, the shelf file, asks a
// running download centre to close before its program is replaced, makes
// the cache and data folders, records the installation and puts the
// reader's shortcut on the desktop. It writes nothing while a reader
// started from the folder runs or another installer or uninstaller works
// on it, and keeps a reader from starting there until it is done; nor when
// the folder's lock cannot be used, nor when any place it would write (the
// folder, the home folder, the install record, the desktop entry) cannot
// be written. A folder that is not empty and holds no install of ours is
// used only when the wizard's question is answered yes, and never when the
// install would replace a file of the person's there, or the reader, which
// empties its cache folder whenever it closes, would delete one. The first
// install into a folder that stood lists what stood in it, and the folder
// itself, for the uninstaller to leave; a folder that the road makes
// carries its list from its making, naming the levels above it that the
// road made, for the uninstaller to remove (setup/keptentries.h). Folders
// made for a destination that is refused are removed again, and so is
// what a first install into a folder wrote (its record included) when one
// of its writes fails.
// The wizard and the headless installer both drive it through its events;
// everything runs on the user-interface thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/payload.h"

enum class TInstallResult {
  Completed,
  NoRoot,  // prompt "panfu"; nothing was written
  // Prompt "lujin" for a protected folder or one that cannot be made, else
  // a message for a name the system cannot use, a folder that cannot be
  // written, or one that a person uses whose question was not answered
  // yes; nothing was written.
  FolderRefused,
  // Prompt "guanbi": a write failed (a file, the install record or the
  // desktop entry), and what a first install into the folder wrote is gone
  // again, the folder and the record as they were, while over an
  // installation what was written stays; or a message that the home
  // folder, the install record or the desktop entry cannot be written,
  // before anything was. The installer ends.
  Failed,
  ReaderRunning,  // a reader started from the folder runs; nothing was written
  SetupAtWork,    // another installer or uninstaller works on the folder; nothing was written
  LockUnusable,   // the folder's lock cannot be used, the message says why; nothing was written
};

class TInstallRoad {
public:
  explicit TInstallRoad(TPayload& payload) : payload_(payload) {}

  // Progress positions, 0 to 100.
  std::function<void(int)> OnProgress;
  // A prompt: a picture name (setuptexts) or a message text.
  std::function<void(std::string_view)> OnShowTip;
  // A yes/no question (a message text); true for yes. Unset (headless),
  // the question's text is shown and the answer is no.
  std::function<bool(std::string_view)> OnAskYesNo;
  // Every check passed: the writing begins (the wizard shows its progress
  // page). Not raised when the road refuses the folder.
  std::function<void()> OnWriting;
  // Points where the wizard lets pending window messages through.
  std::function<void()> OnProcessMessages;
  // The installer's window handle, sent with its requests to other windows.
  std::int32_t SenderHandle = 0;

  // Runs the road for the destination text (a host path), which it leaves
  // completed and ending in "/" when the folder could be used.
  TInstallResult InstallFiles(std::string& destination);

  // The finish: starts the installed reader of the completed destination,
  // with no arguments, in that folder.
  bool StartReader(std::string_view destination) const;

  // Every payload item in writing order, for those who build a payload.
  static std::vector<std::string> PayloadItems();
  // The items whose places belong to the installation: the payload items,
  // the shelf file apart (written only where none is), and the uninstaller
  // that the reader unpacks. A folder that a person uses is refused while
  // anything stands at one of them, so whatever stands there was written
  // by an install or by the reader.
  static std::vector<std::string> OwnItems();

private:
  void WriteItem(const std::filesystem::path& folder, std::string_view target);
  bool ReaderIsReplaced(const std::filesystem::path& folder) const;
  void CreateDesktopLink(const std::filesystem::path& reader) const;
  void ShowTip(std::string_view tip) const;
  void Progress(int position) const;
  void ProcessMessages() const;

  TPayload& payload_;
};

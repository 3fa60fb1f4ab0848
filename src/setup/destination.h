#pragma once
// The installer's destination folder and the folder chooser's confirmation.
// Folders are host paths written as text (the text of the destination
// field).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class TDestinationCheck {
  Ready,
  NoRoot,     // not an absolute path
  Unnamable,  // the system's texts cannot name it (paths::IsSystemNamable)
  Protected,  // a folder that is not installed into (protectedfolders.h)
  NotMade,    // a level of the folder could not be made
};

// The destination trimmed and normalised ("//", ".", ".." and trailing
// separators go), with "Lumeka/" added to the root folder; empty when it is
// not an absolute path.
std::string NormalDestination(std::string_view destination);

// The folders that were made for a destination, outermost first. The
// missing levels are made inside a scratch folder (setup/scratchfolder.h)
// beside the outermost one, the destination carrying its list of what the
// install made (setup/keptentries.h), and moved into place in one step: a
// program killed on the way leaves its scratch folder, which the next
// making there sweeps away, and never a level that a later install would
// take for one the person had. Unless kept, they go again when this goes,
// in one step too, while they hold nothing but each other and that list;
// so a destination refused, or only checked, leaves no folder behind.
class TMadeFolders {
public:
  TMadeFolders() = default;
  ~TMadeFolders();
  TMadeFolders(const TMadeFolders&) = delete;
  TMadeFolders& operator=(const TMadeFolders&) = delete;

  void Add(std::filesystem::path folder) { made_.push_back(std::move(folder)); }
  // Whether the destination was made, with the levels above it listed.
  bool Any() const { return !made_.empty(); }
  // The folders stay.
  void Keep() { kept_ = true; }

private:
  bool HoldOnlyWhatWasMade() const;

  std::vector<std::filesystem::path> made_;
  bool kept_ = false;
};

// Checks and completes the destination: normalised, a folder that the
// system cannot name and a protected folder are refused before anything is
// made, missing levels are made (and listed in `made`, the destination
// with its list), and a ready destination ends in "/".
TDestinationCheck CompleteDestination(std::string& destination, TMadeFolders& made);

// The folder chooser's OK: the folder must be absolute, else the message
// "指定的盘符无效！", and one that the system can name, else the message
// setuptexts::FolderNameUnusable; every missing level must be one that can
// be made, else the message "指定的路径中含有无效的字符！". The chooser
// makes them only to try, inside a scratch folder that it removes again:
// the install makes the folder, and so knows that the person did not have
// it. Gives the message, or "" with `folder` ending in "/".
std::string ConfirmChosenFolder(std::string& folder);

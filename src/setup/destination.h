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

// The folders that were made for a destination, outermost first. Unless
// kept, those still empty are removed again when it goes, so that a
// destination refused, or only checked, leaves no folder behind that a
// later install would take for one the person had.
class TMadeFolders {
public:
  TMadeFolders() = default;
  ~TMadeFolders();
  TMadeFolders(const TMadeFolders&) = delete;
  TMadeFolders& operator=(const TMadeFolders&) = delete;

  void Add(std::filesystem::path folder) { made_.push_back(std::move(folder)); }
  // The folders stay.
  void Keep() { kept_ = true; }
  // Whether the destination itself was made: every level made leads to it.
  bool MadeDestination() const { return !made_.empty(); }

private:
  std::vector<std::filesystem::path> made_;
  bool kept_ = false;
};

// Checks and completes the destination: normalised, a folder that the
// system cannot name and a protected folder are refused before anything is
// made, missing levels are made (and listed in `made`), and a ready
// destination ends in "/".
TDestinationCheck CompleteDestination(std::string& destination, TMadeFolders& made);

// The folder chooser's OK: the folder must be absolute, else the message
// "指定的盘符无效！", and one that the system can name, else the message
// setuptexts::FolderNameUnusable; every missing level must be one that can
// be made, else the message "指定的路径中含有无效的字符！". The chooser
// makes them only to try and removes them again: the install makes the
// folder, and so knows that the person did not have it. Gives the message,
// or "" with `folder` ending in "/".
std::string ConfirmChosenFolder(std::string& folder);

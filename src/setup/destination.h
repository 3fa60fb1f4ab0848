#pragma once
// The installer's destination folder and the folder chooser's confirmation.
// Folders are host paths written as text (the text of the destination
// field).
#include <string>
#include <string_view>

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

// Checks and completes the destination: normalised, a folder that the
// system cannot name and a protected folder are refused before anything is
// made, missing levels are made, and a ready destination ends in "/".
TDestinationCheck CompleteDestination(std::string& destination);

// The folder chooser's OK: the folder must be absolute, else the message
// "指定的盘符无效！", and one that the system can name, else the message
// setuptexts::FolderNameUnusable; every missing level is made, else the
// message "指定的路径中含有无效的字符！". Gives the message, or "" with
// `folder` ending in "/".
std::string ConfirmChosenFolder(std::string& folder);

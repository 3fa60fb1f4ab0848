#pragma once
// Shortcuts of the desktop and the programs menu: a shell link becomes a
// freedesktop desktop entry "<name>.desktop", with the link's base name kept.
// A program link is an Application entry (Exec, Path, Icon); a web link is
// a Link entry (URL). Names and descriptions are GBK; the file is UTF-8.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct TShellLink {
  // The program that the link starts; unused when Url is set.
  std::filesystem::path Path;
  std::filesystem::path WorkingDirectory;
  std::string Description;
  std::filesystem::path IconLocation;
  // A web address; makes the link a web link.
  std::string Url;
};

// The file of the link `name` (GBK, without extension) in `folder`.
std::filesystem::path ShellLinkFile(const std::filesystem::path& folder, std::string_view name);

// The desktop entry of `link`, shown under `name`. Exec quotes the program
// and Path, Icon and the texts are escaped by the desktop-entry rules, so
// that a folder holding blanks, quotes, "%" or "\" reaches the desktop as it
// is.
std::string DesktopEntryText(const TShellLink& link, std::string_view name);

// Writes the link as ShellLinkFile(folder, name), replacing an older one
// and the scratch files that writers of it killed before they ended left.
// Throws EStreamError when it cannot be written.
void SaveShellLink(const TShellLink& link, const std::filesystem::path& folder, std::string_view name);

// The link that the desktop entry `file` holds: its program (the first
// argument of Exec), working folder and web address, read by the rules
// that DesktopEntryText writes by. Nothing when the file is no desktop
// entry or cannot be read; what is not a regular file is not opened.
std::optional<TShellLink> LoadShellLink(const std::filesystem::path& file);

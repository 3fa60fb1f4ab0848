#pragma once
// What stood in an install folder before the first install into it, among
// the parts of the folder that an uninstall removes (the programs and the
// reader's plug-in modules, the data, cache, system, download and books
// folders with all they hold): the installer writes the list into the
// folder (installnames::KeptListFile) before it writes anything else, and
// the uninstaller leaves exactly what it names, removing the rest as
// before. It names the folder itself, as ".", when the folder stood before
// the install, so that the uninstaller leaves it even when empty. A folder
// that the install made carries its list from its making on
// (setup/destination.h), naming the levels above it that the install made
// too, which the uninstaller removes after the folder while they are
// empty. The list also marks a folder where an install of ours began. A
// folder whose list is missing or damaged (deleted by hand, or never
// written by an older version) cannot tell what the person had there from
// what the install and the reader added: it keeps all but the
// installation's own files.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The folders of an install folder that an uninstall removes with all they
// hold, and all the parts that it removes, by the names that are looked up
// without regard to case.
inline constexpr std::string_view RemovedFolders[] = {"data", "cache", "system", "download"};
std::vector<std::string_view> RemovedParts();

class TKeptEntries {
public:
  // What stands in the folder's removed parts now, and the folder itself:
  // each entry by its path relative to the folder, in the letters it has
  // there. Links are listed, not followed; mount points are listed, not
  // walked into.
  static TKeptEntries Take(const std::filesystem::path& folder);
  // The list of a folder that the install made, with the levels above it
  // that it made too (their whole paths, outermost first): nothing kept.
  static TKeptEntries MadeFolder(std::vector<std::filesystem::path> levelsAbove);
  // The folder's list; nothing when the folder has none, or when it cannot
  // be read or is no whole list.
  static std::optional<TKeptEntries> Load(const std::filesystem::path& folder);
  // What a folder without a list keeps: all that stands in its removed
  // parts now, as Take lists it, but the entries at the places of `own`
  // (paths in the folder, "\" separated, looked up without regard to case).
  static TKeptEntries AllBut(const std::filesystem::path& folder, const std::vector<std::string>& own);
  // Writes the folder's list. Throws EStreamError when it cannot.
  void Save(const std::filesystem::path& folder) const;

  const std::set<std::string>& Entries() const { return entries_; }
  // Whether the folder itself stays.
  bool KeepsFolder() const;
  // The levels above the folder that the install made, outermost first.
  const std::vector<std::filesystem::path>& MadeLevelsAbove() const { return madeAbove_; }

private:
  std::set<std::string> entries_;
  std::vector<std::filesystem::path> madeAbove_;
};

// The list's file in `folder`.
std::filesystem::path KeptListFile(const std::filesystem::path& folder);
// Whether the folder holds an install of ours, whole or begun: the list, the
// reader or its main package.
bool HoldsAnInstall(const std::filesystem::path& folder);
// Whether the folder holds nothing but the lock files of the programs
// working on it, and what an install killed while it wrote the list left.
bool IsUnused(const std::filesystem::path& folder);

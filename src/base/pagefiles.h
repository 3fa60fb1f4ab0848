#pragma once
// The one rule for the files that pages, their scripts and their objects
// name (every statement and object that takes a file name from a page goes
// through it):
//
// - A page reads and writes files in the install folder's data\ and
//   system\ folders only, by the path rule (paths::ResolveInside): never an
//   absolute name, a drive colon or a ".." step, never a target that a link
//   leads out of the folder. cache\ is the reader's own: pages never name
//   its files.
// - It writes and deletes there, but never the reader's own files
//   (paths::IsReadersOwn: programs, libraries, system packages, the
//   system folder's own files), never the record store's files
//   (recordfiles::IsStoreName directly in data\), which change only
//   through the record store, and never a book package that the shelf
//   lists (shelvedpackages.h), which changes only through the shelf.
// - Opening a page, a book or a resource by a path (not a file statement)
//   reads anywhere inside the install folder, where the books are.
//
// Statements that work in one folder take the name relative to it; names
// that a statement takes without a folder begin with "data\" or "system\";
// game records are named relative to data\.
#include <filesystem>
#include <optional>
#include <string_view>

namespace pagefiles {

inline constexpr std::string_view kData = "data";
inline constexpr std::string_view kSystem = "system";

enum class Use { Read, Write };  // Write: write, replace or delete

// `name` taken relative to `folder` (kData or kSystem); nothing when
// refused.
std::optional<std::filesystem::path> InFolder(std::string_view folder, std::string_view name, Use use);
// A folder of that name below `folder`; the empty name is the folder itself
// (for reading only). A folder made takes no name that a page may not
// write, so that none stands in the place of the record store's files.
std::optional<std::filesystem::path> FolderIn(std::string_view folder, std::string_view name, Use use);
// A name that begins with "data\" or "system\" (either slash, any case),
// inside that folder; nothing for any other name.
std::optional<std::filesystem::path> InDataOrSystem(std::string_view name, Use use);
// A game record's file: the name relative to data\; the install folder's
// own path and "data\" in front (as pages build full names) are taken off.
std::optional<std::filesystem::path> RecordFile(std::string_view name, Use use);
// A page, book or resource that a page opens by its path: anywhere inside
// the install folder, its own path in front taken off; for reading only.
std::optional<std::filesystem::path> Opened(std::string_view name);
// The name with the install folder's own path in front taken off (either
// slash, any case), as Opened takes it; any other name as it is.
std::string_view RelativeToInstallFolder(std::string_view name);

// The shelf file, the one file of the reader's own that a page statement
// writes (SYSSAVEFILE, which exists to keep the user's shelves) besides
// reading it.
std::optional<std::filesystem::path> ShelfFile();

// Whether the host file `target` is one of the record store's (links
// followed too).
bool IsRecordStoreFile(const std::filesystem::path& target);

}  // namespace pagefiles

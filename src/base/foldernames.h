#pragma once
// The names in host folders, for finding an entry whose name differs from
// the one asked for only in the case of ASCII letters (the path rule). A
// folder is read once, when a name is first missing in it, and then kept
// current from the host's notices of every entry made, removed or renamed
// in it, by this program or any other, so that a loop that makes or misses
// names in a folder of thousands costs one look-up per name, not one pass
// over the folder. Where the host gives no notices (or too many folders or
// names are kept already) a folder is read at each look-up, as before.
#include <filesystem>
#include <optional>
#include <string>

namespace foldernames {

// Folders kept at once; the least recently used goes beyond them.
inline constexpr std::size_t kMaxFolders = 16;
// Names kept in all the kept folders together: a folder whose names would
// pass it is read at each look-up instead.
inline constexpr std::size_t kMaxNames = std::size_t{1} << 18;

// The name (UTF-8, as the host spells it) of an entry of `folder` that
// equals `name` ignoring the case of ASCII letters; nothing when the folder
// has none or cannot be read. Of several such entries the least in byte
// order.
std::optional<std::string> FindNoCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace foldernames

#pragma once
// Removing a folder with everything in it, without a shell and without
// following links: a link is removed itself, never what it points to, and
// each folder is opened relative to its parent, so a folder swapped for a
// link while the removal runs cannot lead it elsewhere. Regular files and
// links are removed; other kinds of file stay, and with them their folders.
#include <filesystem>

// Removes `target` (a folder, a regular file or a link). False when
// something stayed. Folders below kMaxRemovalDepth levels stay.
bool RemoveTree(const std::filesystem::path& target);

// Deeper folders than any the programs make; each level holds a descriptor.
inline constexpr int kMaxRemovalDepth = 128;

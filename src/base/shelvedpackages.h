#pragma once
// The book packages that the reader's shelf file (system\tryShell.shl)
// lists. They change only through the shelf: the bookshelf's own menu and
// commands delete them, and nothing else overwrites or deletes them — no
// file statement of a page (pagefiles.h refuses them for writing) and no
// downloaded book (which takes a free name instead).
#include <filesystem>

namespace shelvedpackages {

// Whether the host file `target` is a package that the shelf file lists,
// by its path (in any case, whether or not its file is there) or as the
// same file (a link to it, or a link it is, counts as what it leads to).
// The listing is read again only when the shelf file changed.
bool IsShelved(const std::filesystem::path& target);

}  // namespace shelvedpackages

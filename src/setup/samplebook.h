#pragma once
// The sample Go book that the installer puts into the install folder, with
// the template of its notes form beside it, and the folder that holds them.
// The installed shelf file lists the book by this name; the uninstaller
// removes these two files and leaves the reader's own books.
#include <string_view>

namespace samplebook {

inline constexpr std::string_view BooksFolder = "books";
inline constexpr std::string_view Book = "books\\gobook.zvk";
inline constexpr std::string_view NoteTemplate = "books\\gobook-note.tpl";
inline constexpr std::string_view Files[] = {Book, NoteTemplate};

}  // namespace samplebook

#pragma once
// The small pages the view shows about book downloads: a book that is
// already on a shelf, a book just downloaded, and an update that started.
// Every text is the system's own, in GBK.
#include <string>
#include <string_view>

struct ShelfBook;

// The page for a book that a shelf already holds. Its open link is an
// "openbook://" link for links of the text layer, a "file://" link for the
// scene's; a book whose path no link can hold whole gets none.
std::string AlreadyDownloadedPage(const ShelfBook& Book, const std::string& Shelf, bool SceneLink);
// The page for a book just entered on the default shelf, from the shelf's
// description of it (fields joined by "<!>").
std::string NewBookPage(const std::string& Path, std::string Description);
std::string UpdateStartedPage();
// A book's file name as the pages above can link to it: a quotation mark
// ends a link's quoted value and a ">" ends the tag even inside quotes, so
// they become the full-width "＂" and "＞"; the mark-up reads "&#34" and
// "&#37" as a quotation mark and a percent sign before it cuts the values,
// so their "&" becomes the full-width "＆".
std::string LinkableBookName(std::string_view Name);

#pragma once
// Where a page and its pictures come from: a member of a book package with
// the pictures beside it in the package, or a mark-up file with the
// pictures in its folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/parse/pagelines.h"

#include "base/limits/pagelimits.h"

class TBitmap;

class PageSource {
public:
  virtual ~PageSource() = default;
  // The page's raw text (GBK); throws std::runtime_error when it cannot be
  // read.
  virtual std::string ReadPage() = 0;
  // Reads the picture the page names into `picture` as the reader's page
  // reads it (a GIF only by its sides), within `maxPixels`: false when
  // there is no such picture; throws EInvalidGraphic when it cannot be
  // read or does not fit.
  bool LoadPicture(TBitmap& picture, std::string_view name, std::int64_t maxPixels = limits::kBitmapPixels);
  // Whether the page's source holds what the page names `name`: a member
  // of the package, or a file beside the page. What a book's page names
  // that its book does not hold, other than a page or record, the reader
  // takes from the install folder (the one that holds the book, else the
  // reader's), and so does the source.
  virtual bool HasResource(std::string_view name) = 0;
  // The bytes of what the page names `name`; false when there is none.
  virtual bool ReadResource(std::string_view name, std::string& bytes) = 0;
  // What a script of the page reads by its name (LOADFROMFILE, a drawing's
  // frames): for a book's page, the book's member alone.
  virtual bool ReadBookMember(std::string_view name, std::string& bytes) { return ReadResource(name, bytes); }
  // The version of the package the page's members come from; 0 for a
  // folder.
  virtual int BookVersion() const { return 0; }
  // Where the reader finds a file that the page opens by its path in the
  // install folder (a form's template): in the install folder that holds
  // the book or page file, else in the reader's. Refused: the reader opens
  // no file of that name.
  enum class InstallFile { Held, Missing, Refused };
  virtual InstallFile FindInstallFile(std::string_view name) const = 0;
};

std::unique_ptr<PageSource> OpenPackageMember(const std::filesystem::path& package, std::string member);
std::unique_ptr<PageSource> OpenMarkupFile(const std::filesystem::path& file);
// A page of a book whose members `readMember` gives by their names as the
// package holds them (the folder a book is packed from): what the page
// names is the member of that name. `place` is where the book lies.
using MemberReader = std::function<bool(std::string_view name, std::string& bytes)>;
std::unique_ptr<PageSource> OpenBookPage(std::string page, MemberReader readMember, const std::filesystem::path& place);
// Whether the file is a package (a book or a package of pictures), whatever
// its name ends with: the package reads its list of members from it.
bool IsPackageFile(const std::filesystem::path& file);

// The page as the viewer reads it: lines joined as the viewer joins them,
// then cut into the scene (up to "</SCENE>") and the page text after it.
PageParts PageOfSource(std::string_view raw);
// The page text of that, as the viewer shows it.
std::string PageMarkup(std::string_view raw);
// Whether the page's text gives the viewer no line, as an empty file does:
// the viewer opens no page of it.
bool GivesNoLines(std::string_view raw);
// Where the raw page's lines begin in PageMarkup's text, with their 1-based
// numbers, in order; and the line of a place in that text.
std::vector<std::pair<std::size_t, int>> MarkupLineStarts(std::string_view raw);
int LineAt(const std::vector<std::pair<std::size_t, int>>& starts, std::size_t at);

/*
 * Keeps the store's index as lines of a TStringList and keeps it in step with the files of data\.
 * Load reads the index file, then ListUnlisted adds a line for each record file that no line
 * names, and the index is saved only when lines were added. Add takes a number free among both the
 * lines and the files, claims that file exclusively, lets the caller write the record into it, and
 * only then appends and saves the line, taking line and file back when a step throws. RecordFile
 * turns a line's ninth field back into a host path by its name alone, inside data\.
 */
#include "goboard/store/recordindex.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <system_error>

#include "base/exclusivefile.h"
#include "base/gbk.h"
#include "base/paths.h"
#include "base/recordfiles.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "goboard/record/qipu.h"

namespace fs = std::filesystem;

namespace {

using recordfiles::kFolder;
// "＄", the full-width dollar sign.
constexpr std::string_view kFullWidthDollar = "\xA1\xE7";

fs::path IndexPath() { return paths::HostPath(std::string(kFolder) + "\\" + std::string(recordfiles::kIndexName)); }

// The last part of a path written with "\" or "/".
std::string_view NamePart(std::string_view path) {
  std::size_t cut = gbk::findLastOf(path, "\\/");
  // Example: "C:\app\data\12.WVN" gives "12.WVN"; a text with no separator is returned whole.
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The names of the files of data\ (GBK).
std::vector<std::string> DataFileNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(paths::HostPath(kFolder), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(gbk::fromUtf8(it->path().filename().string()));
  return names;
}

// The number after the sorted numbers `used`: one more than the highest,
// or the lowest free one when that would pass the largest number, so that
// a file planted with the largest number does not end the store.
int NextNumber(const std::vector<int>& used) {
  if (used.empty()) return 1;
  // Example: used {1, 2, 5} gives 6.
  if (used.back() < recordfiles::kMaxNumber) return used.back() + 1;
  // When the highest is kMaxNumber, the walk finds the first gap: {1, 2, 5, kMaxNumber} gives 3.
  // When every number up to kMaxNumber is used, it gives kMaxNumber + 1, which Add refuses.
  int free = 1;
  for (int number : used) {
    if (number > free) break;
    if (number == free) ++free;
  }
  return free;
}

// Renames a record file that cannot be read out of the store's way; one
// whose set-aside name is taken stays where it is.
void SetAside(const fs::path& file) {
  fs::path aside = file;
  // The ending is appended to the whole name. With RENAME_NOREPLACE an existing set-aside name is
  // not overwritten, and a failed rename is ignored.
  aside += std::string(recordfiles::kSetAsideEnding);
  ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
}

}  // namespace

RecordIndex RecordIndex::Load() {
  paths::EnsureFolder(kFolder);
  RecordIndex index;
  fs::path file = IndexPath();
  std::error_code ec;
  if (fs::exists(file, ec)) index.lines_.LoadFromFile(file);
  if (index.ListUnlisted()) {
    // The index is written only when listing added lines; a failure leaves them listed in memory
    // only.
    try {
      index.Save();
    } catch (const std::exception&) {
      // Listed all the same; the next open lists them again.
    }
  }
  return index;
}

std::string RecordIndex::Field(std::string_view line, int field) {
  // Field 1 skips nothing. A line with fewer "$" than needed gives an empty text.
  for (int i = 1; i < field; ++i) {
    std::size_t dollar = gbk::find(line, '$');
    if (dollar == std::string_view::npos) return {};
    line.remove_prefix(dollar + 1);
  }
  // Field 9 is everything after the eighth "$", so a "$" inside the path stays. For
  // "d$w$b$r$g$c$x$Edit8$C:\a\data\3.WVN", field 2 is "w" and field 9 is "C:\a\data\3.WVN".
  return std::string(field >= 9 ? line : line.substr(0, gbk::find(line, '$')));
}

std::string RecordIndex::FieldText(std::string_view text) {
  std::string out;
  // The text is walked one GBK character at a time, so only a whole-character "$", CR or LF is
  // replaced. Example: "a$b\r\n" gives "a", the full-width sign, "b" and two blanks.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = gbk::nextChar(text, i);
    if (gbk::isSingle(text, i, '$')) out += kFullWidthDollar;
    else if (gbk::isSingle(text, i, '\r') || gbk::isSingle(text, i, '\n')) out += ' ';
    else out += text.substr(i, next - i);
    i = next;
  }
  // An empty fact still fills its field with a blank.
  return out.empty() ? std::string(" ") : out;
}

std::vector<int> RecordIndex::NumbersInUse() const {
  std::vector<int> used;
  auto take = [&](std::string_view name) {
    if (const int number = recordfiles::Number(name); number >= 0) used.push_back(number);
  };
  // A line whose file is gone still holds its number, and so does a file that no line names. A
  // name that is not a record name gives a negative number and is skipped.
  for (const std::string& line : lines_.Lines()) take(NamePart(Field(line, 9)));
  for (const std::string& name : DataFileNames()) take(name);
  // NextNumber relies on this order and on each number appearing only once.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  return used;
}

bool RecordIndex::ListUnlisted() {
  std::set<std::string> named;
  // Names are compared in upper case, so a file "12.wvn" counts as named by a line ending in
  // "12.WVN".
  for (const std::string& line : lines_.Lines()) named.insert(gbk::upper(NamePart(Field(line, 9))));
  std::vector<std::string> unlisted;
  for (std::string& name : DataFileNames())
    if (recordfiles::IsRecordName(name) && !named.contains(gbk::upper(name))) unlisted.push_back(std::move(name));
  // The store writes numbers without leading zeros: fewer digits, a lower
  // number.
  std::sort(unlisted.begin(), unlisted.end(), [](const std::string& a, const std::string& b) {
    // Shorter names come first, so "9.WVN" is listed before "10.WVN"; names of the same length are
    // compared in upper case.
    return a.size() != b.size() ? a.size() < b.size() : gbk::upper(a) < gbk::upper(b);
  });
  bool listed = false;
  for (const std::string& name : unlisted) {
    const std::optional<fs::path> file = paths::ResolveInside(name, kFolder);
    // Names that do not resolve inside data\, and entries that are not regular files, are left
    // alone.
    if (!file || !paths::IsRegularFile(*file)) continue;
    std::error_code ec;
    // The !ec test keeps a size that could not be read from counting as empty.
    if (fs::file_size(*file, ec) == 0 && !ec) {
      fs::remove(*file, ec);
      continue;
    }
    TQipu record;
    try {
      record.LoadFromFile(*file);
    } catch (const std::exception&) {
      // An unreadable file gets no line; the next Load does not list it again.
      SetAside(*file);
      continue;
    }
    std::string info;
    for (const std::string* fact : {&record.GameDate, &record.White, &record.Black, &record.Remarks, &record.GameName,
                                    &record.Commentator, &record.Result})
      info += FieldText(*fact) + "$";
    // The line has the same nine fields as one from Add, with the unfilled save-number text as
    // field 8.
    lines_.Add(info + std::string(kUnfilledSaveNumber) + "$" + paths::AppDir() + std::string(kFolder) + "\\" + name);
    listed = true;
  }
  return listed;
}

fs::path RecordIndex::Add(std::string_view info, std::string_view saveNumber,
                          const std::function<void(const fs::path&)>& writeBody) {
  const fs::path folder = paths::EnsureFolder(kFolder);
  // Example: used {1, 2}; if another writer has just made 3.WVN, exclusive creation fails, 3 is
  // inserted in order and the next try is 4.
  std::vector<int> used = NumbersInUse();
  int number = 0;
  fs::path file;
  for (;;) {
    number = NextNumber(used);
    // This happens only when every number from 1 to kMaxNumber is taken.
    if (number > recordfiles::kMaxNumber) throw std::runtime_error("every record number is in use");
    file = folder / (IntToStr(number) + std::string(recordfiles::kExtension));
    if (CreateFileExclusive(file)) break;
    std::error_code ec;
    // symlink_status counts a dangling link as taken. A creation that failed with nothing at the
    // name is a real error and ends the save.
    if (!fs::exists(fs::symlink_status(file, ec))) throw EStreamError("cannot create the record file " + file.string());
    used.insert(std::upper_bound(used.begin(), used.end(), number), number);
  }
  // The line stores the install-folder path written with "\", not the host path that is returned.
  const std::string systemPath =
      paths::AppDir() + std::string(kFolder) + "\\" + IntToStr(number) + std::string(recordfiles::kExtension);
  // The order is the body, then the line, then the save. A failed save drops the line again, and
  // any throw removes the file, so the index never names an unwritten record.
  try {
    writeBody(file);
    lines_.Add(std::string(info) + std::string(saveNumber) + "$" + systemPath);
    try {
      Save();
    } catch (...) {
      lines_.Delete(lines_.Count() - 1);
      throw;
    }
  } catch (...) {
    std::error_code ec;
    fs::remove(file, ec);
    throw;
  }
  return file;
}

std::optional<fs::path> RecordIndex::RecordFile(int i) const {
  // Out-of-range lines give nothing.
  if (i < 0 || i >= lines_.Count()) return std::nullopt;
  const std::string path = Field(lines_[i], 9);
  const std::string_view name = NamePart(path);
  // Only the name part counts: the folder written in the line is ignored, and a name not of the
  // record form gives nothing.
  if (!recordfiles::IsRecordName(name)) return std::nullopt;
  return paths::ResolveInside(name, kFolder);
}

void RecordIndex::Save() const {
  const fs::path file = IndexPath();
  // With lines left, the index file is replaced by their text.
  if (lines_.Count() > 0) {
    ReplaceFileBytesAndSweep(file, lines_.Text());
    return;
  }
  std::error_code ec;
  // Removing an index that is already missing is no error.
  fs::remove(file, ec);
  if (ec) throw fs::filesystem_error("cannot delete the record index", file, ec);
  RemoveReplacingScratch(file);
}

#include "goboard/store/recordindex.h"

#include <system_error>

#include "base/exclusivefile.h"
#include "base/gbk.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDataFolder = "data";
constexpr std::string_view kIndexName = "indexFile.idx";
constexpr std::string_view kRecordExtension = ".WVN";
// "＄", the full-width dollar sign.
constexpr std::string_view kFullWidthDollar = "\xA1\xE7";
// Record numbers stay within the range of the int that holds them; a file
// with a longer number is never overwritten, as every record file is made
// exclusively.
constexpr std::size_t kMaxNumberDigits = 9;

fs::path IndexPath() { return paths::HostPath(std::string(kDataFolder) + "\\" + std::string(kIndexName)); }

// The number of a record file name "<digits>.WVN" (any case), else -1.
int RecordNumber(std::string_view name) {
  if (name.size() <= kRecordExtension.size()) return -1;
  std::string_view digits = name.substr(0, name.size() - kRecordExtension.size());
  if (!gbk::equalsNoCase(name.substr(digits.size()), kRecordExtension) || digits.size() > kMaxNumberDigits) return -1;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

// The last part of a path written with "\" or "/".
std::string_view NamePart(std::string_view path) {
  std::size_t cut = gbk::findLastOf(path, "\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

RecordIndex RecordIndex::Load() {
  paths::EnsureFolder(kDataFolder);
  RecordIndex index;
  fs::path file = IndexPath();
  std::error_code ec;
  if (fs::exists(file, ec)) index.lines_.LoadFromFile(file);
  return index;
}

std::string RecordIndex::Field(std::string_view line, int field) {
  for (int i = 1; i < field; ++i) {
    std::size_t dollar = gbk::find(line, '$');
    if (dollar == std::string_view::npos) return {};
    line.remove_prefix(dollar + 1);
  }
  return std::string(field >= 9 ? line : line.substr(0, gbk::find(line, '$')));
}

std::string RecordIndex::FieldText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = gbk::nextChar(text, i);
    if (gbk::isSingle(text, i, '$')) out += kFullWidthDollar;
    else if (gbk::isSingle(text, i, '\r') || gbk::isSingle(text, i, '\n')) out += ' ';
    else out += text.substr(i, next - i);
    i = next;
  }
  return out.empty() ? std::string(" ") : out;
}

int RecordIndex::HighestNumber() const {
  int highest = 0;
  for (const std::string& line : lines_.Lines()) highest = std::max(highest, RecordNumber(NamePart(Field(line, 9))));
  std::error_code ec;
  for (fs::directory_iterator it(paths::HostPath(kDataFolder), ec), end; !ec && it != end; it.increment(ec))
    highest = std::max(highest, RecordNumber(gbk::fromUtf8(it->path().filename().string())));
  return highest;
}

fs::path RecordIndex::Add(std::string_view info, std::string_view saveNumber) {
  const fs::path folder = paths::EnsureFolder(kDataFolder);
  int number = HighestNumber() + 1;
  fs::path file;
  for (;; ++number) {
    file = folder / (IntToStr(number) + std::string(kRecordExtension));
    if (CreateFileExclusive(file)) break;
    std::error_code ec;
    if (!fs::exists(file, ec)) throw std::runtime_error("cannot create the record file " + file.string());
  }
  const std::string systemPath =
      paths::AppDir() + std::string(kDataFolder) + "\\" + IntToStr(number) + std::string(kRecordExtension);
  lines_.Add(std::string(info) + std::string(saveNumber) + "$" + systemPath);
  try {
    Save();
  } catch (...) {
    lines_.Delete(lines_.Count() - 1);
    std::error_code ec;
    fs::remove(file, ec);
    throw;
  }
  return file;
}

std::optional<fs::path> RecordIndex::RecordFile(int i) const {
  if (i < 0 || i >= lines_.Count()) return std::nullopt;
  const std::string path = Field(lines_[i], 9);
  const std::string_view name = NamePart(path);
  if (RecordNumber(name) < 0) return std::nullopt;
  return paths::ResolveInside(name, kDataFolder);
}

void RecordIndex::Save() const {
  const fs::path file = IndexPath();
  if (lines_.Count() > 0) {
    ReplaceFileBytes(file, lines_.Text());
    return;
  }
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) throw fs::filesystem_error("cannot delete the record index", file, ec);
}

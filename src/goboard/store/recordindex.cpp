#include "goboard/store/recordindex.h"

#include <system_error>

#include "base/exclusivefile.h"
#include "base/gbk.h"
#include "base/paths.h"
#include "base/recordfiles.h"
#include "base/streams.h"
#include "base/sysutils.h"

namespace fs = std::filesystem;

namespace {

using recordfiles::kFolder;
// "＄", the full-width dollar sign.
constexpr std::string_view kFullWidthDollar = "\xA1\xE7";

fs::path IndexPath() { return paths::HostPath(std::string(kFolder) + "\\" + std::string(recordfiles::kIndexName)); }

// The last part of a path written with "\" or "/".
std::string_view NamePart(std::string_view path) {
  std::size_t cut = gbk::findLastOf(path, "\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

RecordIndex RecordIndex::Load() {
  paths::EnsureFolder(kFolder);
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
  for (const std::string& line : lines_.Lines())
    highest = std::max(highest, recordfiles::Number(NamePart(Field(line, 9))));
  std::error_code ec;
  for (fs::directory_iterator it(paths::HostPath(kFolder), ec), end; !ec && it != end; it.increment(ec))
    highest = std::max(highest, recordfiles::Number(gbk::fromUtf8(it->path().filename().string())));
  return highest;
}

fs::path RecordIndex::Add(std::string_view info, std::string_view saveNumber,
                          const std::function<void(const fs::path&)>& writeBody) {
  const fs::path folder = paths::EnsureFolder(kFolder);
  int number = HighestNumber() + 1;
  fs::path file;
  for (;; ++number) {
    file = folder / (IntToStr(number) + std::string(recordfiles::kExtension));
    if (CreateFileExclusive(file)) break;
    std::error_code ec;
    if (!fs::exists(file, ec)) throw std::runtime_error("cannot create the record file " + file.string());
  }
  const std::string systemPath =
      paths::AppDir() + std::string(kFolder) + "\\" + IntToStr(number) + std::string(recordfiles::kExtension);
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
  if (i < 0 || i >= lines_.Count()) return std::nullopt;
  const std::string path = Field(lines_[i], 9);
  const std::string_view name = NamePart(path);
  if (recordfiles::Number(name) < 0) return std::nullopt;
  return paths::ResolveInside(name, kFolder);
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

#include "base/stringlist.h"
#include "base/gbk.h"

#include "base/streams.h"
#include "base/sysutils.h"

int TStringList::Add(std::string line) {
  lines_.push_back(std::move(line));
  return Count() - 1;
}

void TStringList::Insert(int index, std::string line) {
  if (index < 0 || index > Count()) throw EStreamError("List index out of bounds");
  lines_.insert(lines_.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EStreamError("List index out of bounds");
  lines_.erase(lines_.begin() + index);
}

int TStringList::IndexOf(std::string_view line) const {
  for (int i = 0; i < Count(); ++i)
    if (gbk::equalsNoCase(lines_[static_cast<std::size_t>(i)], line)) return i;
  return -1;
}

std::string TStringList::Text() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l;
    out += "\r\n";
  }
  return out;
}

std::string LinesText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  ForEachLine(text, [&out](std::string_view line) {
    out += line;
    out += "\r\n";
  });
  return out;
}

void ForEachLine(std::string_view text, const std::function<void(std::string_view)>& line) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      line(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) line(text.substr(start));
}

void TStringList::SetText(std::string_view text) {
  // The lines there are take the new ones in place, so that setting a
  // text again reuses their memory.
  std::size_t count = 0;
  ForEachLine(text, [this, &count](std::string_view line) {
    if (count < lines_.size()) lines_[count].assign(line);
    else lines_.emplace_back(line);
    ++count;
  });
  lines_.resize(count);
}

void TStringList::LoadFromFile(const std::filesystem::path& file) { SetText(ReadFileBytes(file)); }
void TStringList::SaveToFile(const std::filesystem::path& file) const { WriteFileBytes(file, Text()); }

void TStringList::LoadFromStream(TStream& stream) {
  std::string bytes(static_cast<std::size_t>(stream.Size() - stream.Position()), '\0');
  stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  SetText(bytes);
}

void TStringList::SaveToStream(TStream& stream) const { stream.WriteString(Text()); }

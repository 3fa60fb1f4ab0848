#include "scriptfile.h"

#include <algorithm>

ScriptFile::ScriptFile(std::string text, std::vector<std::pair<std::size_t, int>> lineStarts,
                       const std::string& runBlock, const std::vector<std::string>& routines)
    : text_(std::move(text)), lineStarts_(std::move(lineStarts)), runBlockSize_(runBlock.size()) {
  for (const std::string& routine : routines)
    if (std::size_t at = RoutineStart(routine); at != std::string::npos) cuts_.emplace_back(at, routine.size());
  std::sort(cuts_.begin(), cuts_.end());
}

std::vector<std::pair<std::size_t, int>> ScriptFile::LineStarts(const std::string& file) {
  std::vector<std::pair<std::size_t, int>> starts{{0, 1}};
  for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
    starts.emplace_back(at + 1, static_cast<int>(starts.size()) + 1);
  return starts;
}

// A routine text stands in the text as it is, or (a unit's routines) with
// its first word written anew in front.
std::size_t ScriptFile::RoutineStart(const std::string& routine) const {
  if (routine.empty()) return std::string::npos;
  if (std::size_t at = text_.find(routine); at != std::string::npos) return at;
  const std::size_t blank = routine.find(' ');
  if (blank == std::string::npos) return std::string::npos;
  const std::size_t at = text_.find(std::string_view(routine).substr(blank + 1));
  return at == std::string::npos || at < blank + 1 ? std::string::npos : at - blank - 1;
}

std::size_t ScriptFile::Offset(const std::string* routine, std::size_t at) const {
  if (routine) {
    const std::size_t start = RoutineStart(*routine);
    return start == std::string::npos ? std::string::npos : start + at;
  }
  // A place in the run block lies behind every cut that starts before it.
  std::size_t offset = at;
  for (const auto& [start, size] : cuts_)
    if (start <= offset) offset += size;
  return offset;
}

int ScriptFile::LineOfOffset(std::size_t offset) const {
  if (offset == std::string::npos) return 0;
  auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), std::make_pair(offset, 0),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
  return after == lineStarts_.begin() ? 0 : std::prev(after)->second;
}

int ScriptFile::Line(const std::string* routine, std::size_t at) const {
  return at == std::string::npos ? 0 : LineOfOffset(Offset(routine, at));
}

int ScriptFile::LastLine(const std::string* routine) const {
  const std::size_t size = routine ? routine->size() : runBlockSize_;
  return LineOfOffset(Offset(routine, size == 0 ? 0 : size - 1));
}

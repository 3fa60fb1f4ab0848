#include "net/goserver/serverlineframer.h"

#include <algorithm>

#include "net/goserver/serverlinecodes.h"

namespace {

void RemoveFirst(std::string& text, char c) {
  if (std::size_t at = text.find(c); at != std::string::npos) text.erase(at, 1);
}

}  // namespace

bool CutLine(std::string& text, std::string& line, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string::npos) {
    line = std::move(text);
    text.clear();
    return false;
  }
  line = text.substr(0, at + 1);
  text.erase(0, at + 1);
  return true;
}

std::vector<TServerLine> TServerLineFramer::Feed(std::string_view bytes) {
  std::vector<TServerLine> lines;
  if (skipping_) {
    const std::size_t end = bytes.find('\r');
    if (end == std::string_view::npos) return lines;
    bytes.remove_prefix(end + 1);
    skipping_ = false;
  }
  pending_.append(bytes);
  std::string line;
  while (CutLine(pending_, line, '\r')) {
    RemoveFirst(line, '\r');
    RemoveFirst(line, '\n');
    const int code = ClassifyServerLine(line);
    lines.push_back({code, std::move(line)});
  }
  pending_ = std::move(line);
  RemoveFirst(pending_, '\n');
  std::string prompt = pending_;
  const int code = ClassifyServerLine(prompt);
  if (IsWholePrompt(code, prompt)) {
    lines.push_back({code, std::move(prompt)});
    pending_.clear();
  } else if (pending_.size() > kMaxPending) {
    pending_.clear();
    skipping_ = true;
  }
  return lines;
}

// The user-name and password prompts are whole as they come; a challenge
// only once it holds the part between its first and second ":" that the
// answer is made from, since it may arrive in pieces.
bool TServerLineFramer::IsWholePrompt(int code, const std::string& text) {
  if (code == lineclass::UserNamePrompt || code == lineclass::PasswordPrompt) return true;
  return code == lineclass::Challenge && std::count(text.begin(), text.end(), ':') >= 2;
}

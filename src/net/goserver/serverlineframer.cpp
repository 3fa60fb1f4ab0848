#include "net/goserver/serverlineframer.h"

#include <algorithm>

#include "base/workcount.h"
#include "net/goserver/serverlinecodes.h"

namespace {

// Longer than any line prefix that names a prompt (the codes of the login
// prompts and the challenge are their first six bytes): text beyond it
// cannot change which prompt, if any, a line begins with.
constexpr std::size_t kPromptPrefixLength = 32;

}  // namespace

void TServerLineFramer::Append(std::string_view piece) {
  ThreadWorkCount().BytesMoved += piece.size();
  if (!lineFeedDropped_) {
    if (const std::size_t at = piece.find('\n'); at != std::string_view::npos) {
      pending_.append(piece.substr(0, at));
      piece.remove_prefix(at + 1);
      lineFeedDropped_ = true;
    }
  }
  pending_.append(piece);
}

std::vector<TServerLine> TServerLineFramer::Feed(std::string_view bytes) {
  std::vector<TServerLine> lines;
  if (skipping_) {
    const std::size_t end = bytes.find('\r');
    if (end == std::string_view::npos) return lines;
    bytes.remove_prefix(end + 1);
    skipping_ = false;
  }
  // Only the text after the read's last line end stays unfinished.
  std::size_t sizeBefore = pending_.size();
  std::string_view added;
  for (;;) {
    const std::size_t end = bytes.find('\r');
    added = bytes.substr(0, end);
    Append(added);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
    std::string line = std::move(pending_);
    pending_.clear();
    lineFeedDropped_ = false;
    sizeBefore = 0;
    const int code = ClassifyServerLine(line);
    lines.push_back({code, std::move(line)});
  }
  if (MayHaveBecomePrompt(sizeBefore, added)) {
    std::string prompt = pending_;
    ThreadWorkCount().BytesMoved += prompt.size();
    const int code = ClassifyServerLine(prompt);
    if (IsWholePrompt(code, prompt)) {
      lines.push_back({code, std::move(prompt)});
      pending_.clear();
      lineFeedDropped_ = false;
      return lines;
    }
  }
  if (pending_.size() > kMaxPending) {
    pending_.clear();
    lineFeedDropped_ = false;
    skipping_ = true;
  }
  return lines;
}

// A prompt is decided by the line's first bytes, and a challenge becomes
// whole only with a colon more; other growth changes nothing.
bool TServerLineFramer::MayHaveBecomePrompt(std::size_t sizeBefore, std::string_view added) const {
  if (pending_.empty()) return false;
  return sizeBefore < kPromptPrefixLength || added.find(':') != std::string_view::npos;
}

// The user-name and password prompts are whole as they come; a challenge
// only once it holds the part between its first and second ":" that the
// answer is made from, since it may arrive in pieces.
bool TServerLineFramer::IsWholePrompt(int code, const std::string& text) {
  if (code == lineclass::UserNamePrompt || code == lineclass::PasswordPrompt) return true;
  return code == lineclass::Challenge && std::count(text.begin(), text.end(), ':') >= 2;
}

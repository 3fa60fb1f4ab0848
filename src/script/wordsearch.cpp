#include "script/wordsearch.h"

#include "base/workcount.h"
#include "script/values/scripttext.h"

namespace {

bool MatchesNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  return gbk::equalsNoCase(text.substr(at, word.size()), word);
}

bool WordCharAt(std::string_view text, std::size_t at) { return at < text.size() && gbk::isWordChar(text[at]); }

}  // namespace

std::size_t WholeWordSearch::FindUpTo(std::size_t limit) {
  if (word_.empty()) return std::string_view::npos;
  const std::size_t start = at_;
  while (found_ == std::string_view::npos && at_ < text_.size() && at_ <= limit) {
    if (text_[at_] == '"') {
      // A closed stretch hides what it holds; an unclosed quote hides nothing.
      std::size_t close = text_.find('"', at_ + 1);
      at_ = close == std::string_view::npos ? at_ + 1 : close + 1;
      afterWordChar_ = false;
      continue;
    }
    if (!afterWordChar_ && MatchesNoCase(text_, at_, word_) && !WordCharAt(text_, at_ + word_.size())) {
      found_ = at_;
      break;
    }
    std::size_t next = gbk::nextChar(text_, at_);
    afterWordChar_ = next == at_ + 1 && gbk::isWordChar(text_[at_]);
    at_ = next;
  }
  ThreadWorkCount().BytesSearched += at_ - start;
  return found_ != std::string_view::npos && found_ <= limit ? found_ : std::string_view::npos;
}

void WholeWordSearch::ContinueFrom(std::size_t from) {
  if (at_ <= from || (found_ != std::string_view::npos && found_ < from)) {
    // Nothing read beyond `from` to keep.
    at_ = from;
    found_ = std::string_view::npos;
    afterWordChar_ = false;
    return;
  }
  // Read past `from` on the same walk: the one difference is that the word
  // may start right at `from`, where no word character stands before it.
  if (text_[from] != '"' && MatchesNoCase(text_, from, word_) && !WordCharAt(text_, from + word_.size())) found_ = from;
}

std::size_t FindWholeWord(std::string_view text, std::string_view word) {
  std::size_t at = WholeWordSearch(text, word).FindUpTo(std::string_view::npos);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t FindName(std::string_view text, std::string_view name, std::size_t from) {
  if (name.empty()) return 0;
  for (std::size_t i = 0; i < text.size(); i = gbk::nextChar(text, i))
    if (i + 1 >= from && MatchesNoCase(text, i, name) && !WordCharAt(text, i + name.size())) return i + 1;
  return 0;
}

std::string ReplaceName(std::string text, std::string_view name, std::string_view replacement) {
  for (std::size_t p = FindName(text, name); p != 0; p = FindName(text, name, p + replacement.size())) {
    text.replace(p - 1, name.size(), replacement);
  }
  return text;
}

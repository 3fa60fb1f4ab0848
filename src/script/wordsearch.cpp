#include "script/wordsearch.h"

#include <stdexcept>

#include "base/workcount.h"
#include "script/values/scripttext.h"

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool MatchesNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  // Most places differ in their first byte already (upper-cased, as the
  // comparison reads a letter; a byte of a double-byte character stays).
  if (!word.empty() && UpperAscii(text[at]) != UpperAscii(word[0])) return false;
  return gbk::equalsNoCase(text.substr(at, word.size()), word);
}

bool WordCharAt(std::string_view text, std::size_t at) { return at < text.size() && gbk::isWordChar(text[at]); }

}  // namespace

std::size_t WholeWordSearch::FindUpTo(std::size_t limit) {
  if (word_.empty()) return std::string_view::npos;
  const std::size_t from = at_;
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
  ThreadWorkCount().BytesSearched += at_ - from;
  return found_ != std::string_view::npos && found_ <= limit ? found_ : std::string_view::npos;
}

// The search walks the text from its start: a closed quoted stretch is
// passed in one step, anything else a character at a time, and a word
// occurs where the step before was no word character. Where a search
// stands thus depends only on the position and on that step, and each
// position leads to the same next one whatever the start: the first
// occurrence on from a position that is none itself is the one on from its
// next step, worked out from the end of the text back. Occurrences are
// numbered in 32 bits, as are the text's positions.
WholeWordIndex::WholeWordIndex(std::string_view text, std::vector<std::string_view> words)
    : text_(text), words_(std::move(words)), after_(text.size(), kNone) {
  if (text.size() >= kNone) throw std::length_error("text too long to index");
  const std::size_t count = words_.size();
  // The entries of the occurrences at the two positions after i, and at the
  // position after the first quote after i.
  std::uint32_t entryAt1 = kNone, entryAt2 = kNone, entryAfterQuote = kNone;
  std::size_t quoteAfter = std::string_view::npos;
  for (std::size_t i = text.size(); i-- > 0;) {
    std::size_t next;
    std::uint32_t nextEntry;
    bool wordStep = false;
    if (text[i] == '"') {
      const bool closed = quoteAfter != std::string_view::npos;
      next = closed ? quoteAfter + 1 : i + 1;
      nextEntry = closed ? entryAfterQuote : entryAt1;
    } else {
      next = gbk::nextChar(text, i);
      nextEntry = next == i + 1 ? entryAt1 : entryAt2;
      wordStep = next == i + 1 && gbk::isWordChar(text[i]);
    }
    if (next < text.size()) after_[i] = !wordStep && nextEntry != kNone ? nextEntry : after_[next];
    std::uint32_t entry = kNone;
    if (const int word = WordAt(i); word >= 0) {
      entry = static_cast<std::uint32_t>(found_.size());
      found_.push_back({i, word});
      const std::uint32_t on = after_[i];
      for (std::size_t w = 0; w < count; ++w)
        next_.push_back(on == kNone || found_[on].word == static_cast<int>(w) ? on : next_[on * count + w]);
    }
    if (text[i] == '"') {
      quoteAfter = i;
      entryAfterQuote = entryAt1;
    }
    entryAt2 = entryAt1;
    entryAt1 = entry;
  }
  ThreadWorkCount().BytesSearched += text.size();
}

int WholeWordIndex::WordAt(std::size_t i) const {
  if (text_[i] == '"') return -1;
  for (std::size_t w = 0; w < words_.size(); ++w)
    if (!words_[w].empty() && MatchesNoCase(text_, i, words_[w]) && !WordCharAt(text_, i + words_[w].size()))
      return static_cast<int>(w);
  return -1;
}

std::size_t WholeWordIndex::From(std::size_t start, std::size_t word) const {
  if (start >= text_.size()) return std::string_view::npos;
  const int at = WordAt(start);
  if (at == static_cast<int>(word)) return start;
  const std::uint32_t first = after_[start];
  if (first == kNone) return std::string_view::npos;
  const std::uint32_t entry =
      found_[first].word == static_cast<int>(word) ? first : next_[first * words_.size() + word];
  return entry == kNone ? std::string_view::npos : found_[entry].position;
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

void ReplaceNameInPieces(std::vector<NamePiece>& pieces, std::string_view name, int parameter, bool wordStart) {
  if (name.empty()) return;
  std::vector<NamePiece> out;
  out.reserve(pieces.size());
  for (std::size_t s = 0; s < pieces.size(); ++s) {
    if (pieces[s].parameter >= 0) {
      out.push_back(std::move(pieces[s]));
      continue;
    }
    // What follows the piece: a bound text, or nothing (pieces of text
    // never stand side by side).
    const bool wordAfter = s + 1 < pieces.size() && pieces[s + 1].wordStart;
    const std::string& text = pieces[s].text;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); i = gbk::nextChar(text, i)) {
      if (i < start || !MatchesNoCase(text, i, name)) continue;
      const std::size_t end = i + name.size();
      if (end < text.size() ? gbk::isWordChar(text[end]) : wordAfter) continue;
      if (i > start) out.push_back({text.substr(start, i - start)});
      out.push_back({std::string(), parameter, wordStart});
      start = end;
    }
    if (start < text.size()) out.push_back({text.substr(start)});
  }
  pieces = std::move(out);
}

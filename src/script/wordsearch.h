#pragma once
// Searches for whole words and names in script text, compared without
// regard to case; only A-Z, a-z, 0-9 and "_" are word characters.
#include <cstddef>
#include <string>
#include <string_view>

// 1-based position of the first occurrence of `word` outside double-quoted
// stretches with no word character directly before or after it; 0 when
// there is none.
std::size_t FindWholeWord(std::string_view text, std::string_view word);

// The search of FindWholeWord in `text` from `from` on (as if the text
// began there), done piece by piece: a reader walking through the text asks
// as it goes and the search never walks the same stretch twice.
class WholeWordSearch {
public:
  WholeWordSearch(std::string_view text, std::string_view word, std::size_t from = 0)
      : text_(text), word_(word), at_(from) {}
  // The 0-based position of the first occurrence when it starts at or
  // before `limit`, else npos.
  std::size_t FindUpTo(std::size_t limit);
  // Searches on as if it began at `from`, a place that a search begun where
  // this one began walks through (outside a quoted stretch it skips), so
  // that what it read before `from` stays read.
  void ContinueFrom(std::size_t from);

private:
  std::string_view text_;
  std::string_view word_;
  std::size_t at_;
  bool afterWordChar_ = false;
  std::size_t found_ = std::string_view::npos;
};
// 1-based position of the first occurrence of `name` at or after the
// 1-based position `from` that no word character directly follows; the
// character before it and quotes are not examined. 0 when there is none.
std::size_t FindName(std::string_view text, std::string_view name, std::size_t from = 1);
// Replaces every occurrence that FindName finds; the search goes on behind
// each inserted replacement.
std::string ReplaceName(std::string text, std::string_view name, std::string_view replacement);

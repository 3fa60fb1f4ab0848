#pragma once
// Searches for whole words and names in script text, compared without
// regard to case; only A-Z, a-z, 0-9 and "_" are word characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

private:
  std::string_view text_;
  std::string_view word_;
  std::size_t at_;
  bool afterWordChar_ = false;
  std::size_t found_ = std::string_view::npos;
};

// The searches of FindWholeWord for a few words (of word characters) in
// `text` from any start on (as if the text began there), answered at once:
// made in one pass over the text, so that a reader asking from starts all
// over a long text does linear work.
class WholeWordIndex {
public:
  WholeWordIndex(std::string_view text, std::vector<std::string_view> words);
  // The 0-based position of the first occurrence of words[word] from
  // `start` on, or npos.
  std::size_t From(std::size_t start, std::size_t word) const;

private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  // The word that occurs at a position, or -1.
  int WordAt(std::size_t i) const;
  std::string_view text_;
  std::vector<std::string_view> words_;
  // Every position where a word occurs (right to left) with its word, and
  // for each word the entry of its next occurrence on the search's way on
  // from there.
  struct Found {
    std::size_t position;
    int word;
  };
  std::vector<Found> found_;
  std::vector<std::uint32_t> next_;  // words_.size() per entry of found_
  // For each position, the entry of the first occurrence of any word after
  // it on the search's way on from there.
  std::vector<std::uint32_t> after_;
};

// 1-based position of the first occurrence of `name` at or after the
// 1-based position `from` that no word character directly follows; the
// character before it and quotes are not examined. 0 when there is none.
std::size_t FindName(std::string_view text, std::string_view name, std::size_t from = 1);
// Replaces every occurrence that FindName finds; the search goes on behind
// each inserted replacement.
std::string ReplaceName(std::string text, std::string_view name, std::string_view replacement);

// A text cut at the places where bound texts stand: pieces written out, and
// places held by the text bound to a parameter, of which only whether it
// begins with a word character is known.
struct NamePiece {
  std::string text;
  int parameter = -1;  // the parameter whose text holds the place; -1 for text
  bool wordStart = false;
};
// ReplaceName on the text the pieces make, for bound texts in which no name
// occurs and into which no name reaches: each occurrence becomes a place
// held by `parameter`'s text.
void ReplaceNameInPieces(std::vector<NamePiece>& pieces, std::string_view name, int parameter, bool wordStart);

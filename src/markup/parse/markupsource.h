#pragma once
// The unparsed rest of a page while the mark-up parser reads it. The parser
// only ever cuts from the front, so the rest is a position in one buffer
// instead of a string that shrinks: every cut costs what it cuts, and a
// large page parses in linear time. Cuts follow the text helpers' rules
// (CutTextBeforeTag, CutNestedTagContent).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TMarkupSource {
public:
  explicit TMarkupSource(std::string_view text) : buffer_(text), end_(buffer_.size()) {}

  bool AtEnd() const { return pos_ >= end_; }
  bool AtTag() const { return !AtEnd() && buffer_[pos_] == '<'; }
  // Bytes left to parse.
  std::size_t Remaining() const { return end_ - pos_; }
  // The text left to parse.
  std::string_view Rest() const { return std::string_view(buffer_).substr(pos_, end_ - pos_); }

  // The text up to the next "<" (or the whole rest).
  std::string_view CutText();
  // At a "<": drops it and gives the tag text up to the next ">", dropping
  // the text through that ">". Without a ">" the tag text is empty and only
  // the "<" goes. A tag whose ">" was left out ends where the next tag
  // begins, at a "<" outside quotation marks before the ">": that "<" stays.
  std::string_view CutTag();
  // Whether the last CutTag ended its tag at a "<".
  bool TagCutShort() const { return tagCutShort_; }
  // The raw content before a closing keyword such as "/script" (any case),
  // as CutTextBeforeTag gives it; the rest continues after the keyword.
  // Without the keyword the content is empty and nothing moves.
  std::string CutBeforeTag(std::string_view keyword);
  // Whether the last CutBeforeTag found its keyword.
  bool KeywordFound() const { return keywordFound_; }
  // The content up to the closing tag that matches an element just opened,
  // nested elements of the same name counted, as CutNestedTagContent gives
  // it.
  std::string CutNested(std::string_view elementName);
  // Whether the last CutNested found its closing tag.
  bool NestedClosed() const { return nestedClosed_; }
  // Moves past the next occurrence of `needle` (any ASCII case); false,
  // and nothing moves, when there is none.
  bool SkipPast(std::string_view needle);
  // The text before the next `c`, moving past that character; nothing when
  // there is none (and nothing moves).
  std::optional<std::string_view> CutBefore(char c);
  // Puts `text` in front of the rest.
  void Prepend(std::string_view text);
  void Clear() { pos_ = end_; }

private:
  // Trims the rest at both ends and drops one leading ">".
  void TrimAndDropBracket();
  // Where the next `c` lies in the buffer, npos when there is none.
  std::size_t Find(char c);

  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t end_;
  // The last CutBefore search: the character, where the search started and
  // where it found the character (npos: nowhere up to the end). A page of
  // many "<" without ">" would otherwise search its whole rest for every
  // one of them.
  char soughtChar_ = '\0';
  std::size_t soughtFrom_ = std::string::npos;
  std::size_t soughtAt_ = std::string::npos;
  // The closing keyword that CutBeforeTag last missed and where that search
  // started: it is not found from there on either.
  std::string missedKeyword_;
  bool nestedClosed_ = true;
  bool keywordFound_ = true;
  bool tagCutShort_ = false;
  std::size_t missedFrom_ = std::string::npos;
};

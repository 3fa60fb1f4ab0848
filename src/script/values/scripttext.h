#pragma once
// Text helpers that the whole script language shares. Script text is GBK:
// a lead byte (0x81..0xFE) followed by a trail byte (0x40..0x7E,
// 0x80..0xFE) is one character, so a search for "[", "`" or a letter never
// matches the second byte of a double-byte character.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/gbk.h"

namespace script {

constexpr std::size_t npos = std::string_view::npos;

// First single-byte character `c` that is not inside a double-quoted
// stretch (quotes pair from the left; an unclosed quote runs to the end).
std::size_t FindOutsideQuotes(std::string_view text, char c, std::size_t from = 0);
// Last single-byte character `c` before `end` outside double-quoted
// stretches, or npos.
std::size_t FindLastOutsideQuotes(std::string_view text, char c, std::size_t end);

// TRUE or FALSE in any case; the size is checked inline first.
inline bool IsTrueFalse(std::string_view text) {
  // The first letter tells most texts apart without the full comparison.
  return (text.size() == 4 && (text[0] | 0x20) == 't' && gbk::equalsNoCase(text, "TRUE")) ||
         (text.size() == 5 && (text[0] | 0x20) == 'f' && gbk::equalsNoCase(text, "FALSE"));
}

// A name of word characters and points only (no index list, no blank, no
// "@"): empty is none.
inline bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!gbk::isWordChar(c) && c != '.') return false;
  return true;
}

// A refusal (limits::Refuse) when a text a script makes would be longer
// than limits::kTextLength.
void CheckTextLength(std::size_t length);

// Puts double quotes around a text.
std::string Quote(std::string_view text);
// Drops one leading and one trailing double quote, each when present.
std::string DropQuotes(std::string_view text);
// The same done on the text itself, without a copy.
void DropQuotesInPlace(std::string& text);
// The same, seen where the text stands.
inline std::string_view DropQuotesView(std::string_view text) {
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

}  // namespace script

// Cuts the part of `source` before the first `c` outside the first quoted
// stretch and removes it and the `c` from `source`; without a `c` the part
// is the whole source.
std::string CutOutsideQuotes(std::string& source, char c);

// The parts that CutOutsideQuotes would cut from a text one after another,
// found by moving a start through the text instead of cutting its front
// off, so that a long text is taken apart in linear time.
class QuoteCutter {
public:
  QuoteCutter(std::string_view text, char c) : text_(text), c_(c) {}
  // Whether the text is used up (CutOutsideQuotes would leave it empty).
  bool Done() const { return at_ >= text_.size(); }
  // The next part; the empty text once Done.
  std::string Next();
  // What CutOutsideQuotes would have left of the text.
  std::string_view Rest() const { return Done() ? std::string_view() : text_.substr(at_); }

private:
  std::string_view text_;
  char c_;
  std::size_t at_ = 0;
};
// 1-based position of `sought` outside quoted stretches in `text`, 0 when
// there is none.
std::size_t PosOutsideQuotes(std::string_view sought, std::string_view text);
// 0 holds a double quote; 4 TRUE or FALSE; 1 an integer text; 2 a real
// text; 3 anything else (a name).
int ClassifyText(std::string_view text);

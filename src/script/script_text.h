#pragma once
// Text helpers that the whole script language shares. Script text is GBK:
// a lead byte (0x81..0xFE) followed by a trail byte (0x40..0x7E,
// 0x80..0xFE) is one character, so a search for "[", "`" or a letter never
// matches the second byte of a double-byte character.
#include <cstddef>
#include <string>
#include <string_view>

namespace script {

constexpr std::size_t npos = std::string_view::npos;

inline bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE); }

// Index of the character after the one that starts at `i`.
inline std::size_t NextChar(std::string_view text, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c >= 0x81 && c <= 0xFE && i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1])))
    return i + 2;
  return i + 1;
}

// True when the character at `i` is the single byte `c`.
inline bool IsSingle(std::string_view text, std::size_t i, char c) {
  return text[i] == c && NextChar(text, i) == i + 1;
}

// Letters, digits and "_": the bytes a name is made of.
inline bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// First single-byte character `c` at or after `from`, or npos.
std::size_t FindChar(std::string_view text, char c, std::size_t from = 0);
// First occurrence of `needle` starting on a character boundary at or
// after `from`, or npos; `noCase` compares letters a..z without case (the
// needle is ASCII).
std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from = 0, bool noCase = false);
// First single-byte character `c` that is not inside a double-quoted
// stretch (quotes pair from the left; an unclosed quote runs to the end).
std::size_t FindOutsideQuotes(std::string_view text, char c, std::size_t from = 0);
// Last single-byte character `c` before `end` outside double-quoted
// stretches, or npos.
std::size_t FindLastOutsideQuotes(std::string_view text, char c, std::size_t end);

std::string Upper(std::string_view text);
// Equal but for the case of letters that are whole characters.
bool SameNoCase(std::string_view a, std::string_view b);
// TRUE or FALSE in any case; the size is checked inline first.
inline bool IsTrueFalse(std::string_view text) {
  return (text.size() == 4 && SameNoCase(text, "TRUE")) || (text.size() == 5 && SameNoCase(text, "FALSE"));
}

// Puts double quotes around a text.
std::string Quote(std::string_view text);
// Drops one leading and one trailing double quote, each when present.
std::string DropQuotes(std::string_view text);
// The same done on the text itself, without a copy.
void DropQuotesInPlace(std::string& text);

}  // namespace script

// Cuts the part of `source` before the first `c` outside the first quoted
// stretch and removes it and the `c` from `source`; without a `c` the part
// is the whole source.
std::string CutOutsideQuotes(std::string& source, char c);
// 1-based position of `sought` outside quoted stretches in `text`, 0 when
// there is none.
std::size_t PosOutsideQuotes(std::string_view sought, std::string_view text);
// 0 holds a double quote; 4 TRUE or FALSE; 1 an integer text; 2 a real
// text; 3 anything else (a name).
int ClassifyText(std::string_view text);

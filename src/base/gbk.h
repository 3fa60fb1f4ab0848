#pragma once
// GBK (code page 936) text. Inside the system every text is a std::string of
// GBK bytes; it becomes Unicode only where it is drawn, measured, shown or
// used as a host file name.
#include <cstddef>
#include <string>
#include <string_view>

namespace gbk {

// The one rule for where a character ends: a lead byte followed by a trail
// byte is one double-byte character; every other byte, a lead byte without
// a valid trail byte among them, is a character of its own. Trail bytes can
// be 0x40 to 0x7E, so "\" (0x5C) or "f" may be the second half of a
// character (說 is D5 66), while a lead byte followed by a quote (81 22) is
// two characters.
constexpr bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
constexpr bool isTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE); }

// Letters, digits and "_": the bytes that names and words are made of.
constexpr bool isWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Conversions. Bytes that do not form a GBK character (a lone lead byte, an
// invalid pair) become U+FFFD; conversion never fails.
std::u16string toUtf16(std::string_view text);
std::string toUtf8(std::string_view text);
// Characters that GBK cannot hold become "?".
std::string fromUtf16(std::u16string_view text);
std::string fromUtf8(std::string_view text);

// Index of the character that follows the one starting at `i` (at most size).
inline std::size_t nextChar(std::string_view text, std::size_t i) {
  if (i >= text.size()) return text.size();
  if (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
      isTrailByte(static_cast<unsigned char>(text[i + 1])))
    return i + 2;
  return i + 1;
}
// True when the character starting at `i` is the single byte `c`.
inline bool isSingle(std::string_view text, std::size_t i, char c) {
  return text[i] == c && nextChar(text, i) == i + 1;
}
// Start index of the character that ends just before `i` (0 when i is 0).
std::size_t prevChar(std::string_view text, std::size_t i);
// True when `i` is the start of a character, not the trail byte of a pair.
bool isCharStart(std::string_view text, std::size_t i);
// The first character start at or after `from` (at most size). It reads
// back only to the last byte that no character spans, not to the text's
// beginning, so that searches from many places in a long text stay linear.
std::size_t charStartFrom(std::string_view text, std::size_t from);

// ASCII case folding ("a".."z" / "A".."Z" only) that leaves both bytes of a
// double-byte character unchanged. These are the system's only upper- and
// lower-case functions.
std::string upper(std::string_view text);
std::string lower(std::string_view text);
// upper() into `out`, reusing its storage: for look-ups many times over,
// which then fold without asking for memory each time.
void upper(std::string_view text, std::string& out);
// Equal but for the case of letters that are whole characters; no copies.
bool equalsNoCase(std::string_view a, std::string_view b);
// Whether `text` begins with `prefix`, compared as equalsNoCase does.
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// Position of the first occurrence of `needle` at or after `from` that
// starts on a character boundary, or npos. A match never starts on a trail
// byte, so "\" is never found inside a character such as 0xD5 0x5C. An
// empty needle is found at `from`.
std::size_t find(std::string_view text, std::string_view needle, std::size_t from = 0);
// The single-byte character `needle`.
std::size_t find(std::string_view text, char needle, std::size_t from = 0);
// Whether find() finds `part` in `text`.
bool contains(std::string_view text, std::string_view part);
// Same, ignoring the case of ASCII letters; no copies.
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from = 0);
// Position of the last single-byte character that is one of `chars`, or npos.
std::size_t findLastOf(std::string_view text, std::string_view chars);
// Replaces every single-byte character `from` by `to`.
std::string replaceChar(std::string_view text, char from, char to);
// Replaces every single-byte character `from` by the text `to`.
std::string replaceChar(std::string_view text, char from, std::string_view to);

}  // namespace gbk

#pragma once
// GBK (code page 936) text. Inside the system every text is a std::string of
// GBK bytes; it becomes Unicode only where it is drawn, measured, shown or
// used as a host file name.
#include <cstddef>
#include <string>
#include <string_view>

namespace gbk {

// A byte that starts a double-byte character when another byte follows it.
constexpr bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Conversions. Bytes that do not form a GBK character (a lone lead byte, an
// invalid pair) become U+FFFD; conversion never fails.
std::u16string toUtf16(std::string_view text);
std::string toUtf8(std::string_view text);
// Characters that GBK cannot hold become "?".
std::string fromUtf16(std::u16string_view text);
std::string fromUtf8(std::string_view text);

// Index of the character that follows the one starting at `i` (at most size).
std::size_t nextChar(std::string_view text, std::size_t i);
// Start index of the character that ends just before `i` (0 when i is 0).
std::size_t prevChar(std::string_view text, std::size_t i);
// True when `i` is the start of a character, not the trail byte of a pair.
bool isCharStart(std::string_view text, std::size_t i);

// ASCII case folding ("a".."z" / "A".."Z" only) that leaves both bytes of a
// double-byte character unchanged.
std::string upper(std::string_view text);
std::string lower(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);

// Position of the first occurrence of `needle` at or after `from` that
// starts on a character boundary, or npos. A match never starts on a trail
// byte, so "\" is never found inside a character such as 0xD5 0x5C.
std::size_t find(std::string_view text, std::string_view needle, std::size_t from = 0);
std::size_t find(std::string_view text, char needle, std::size_t from = 0);
// Same, ignoring ASCII case.
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from = 0);
// Position of the last single-byte character that is one of `chars`, or npos.
std::size_t findLastOf(std::string_view text, std::string_view chars);
// Replaces every single-byte character `from` by `to`.
std::string replaceChar(std::string_view text, char from, char to);

}  // namespace gbk

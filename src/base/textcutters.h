#pragma once
// Cutting items and tokens off GBK texts, and small text tests. The cutters
// take the text by reference, shorten it and give the piece cut off. A byte
// of 128 or above starts a double-byte character; separators are never
// matched on the trail byte of such a character.
#include <cstddef>
#include <string>
#include <string_view>

// Cuts the first item off a list separated by `separator`. The text is
// trimmed first. An item that begins with a quotation mark runs to the
// closing one (separators inside do not count) and keeps both marks; what
// stands between the closing mark and the next separator is dropped. Without
// a separator the whole text is the item. The item is not trimmed.
std::string CutItem(std::string& text, char separator);
// The same on a view, which only moves its start: a list of many items is
// cut in time and memory in proportion to its length.
std::string CutItem(std::string_view& text, char separator);
// The text after the first `separator`, trimmed; empty without one.
std::string TextAfter(std::string_view text, char separator);
// The text before the first `separator`; the whole text without one.
std::string TextBefore(std::string_view text, char separator);

// Cuts the next token: a run of word characters (digits, letters, "_"), a
// "$" joined to the word that follows it, one double-byte character, or any
// other single character (a blank included).
std::string CutToken(std::string& text);
// The same on a view, which only moves its start (a name of its own, for
// CutToken is passed as a function).
std::string CutTokenOfView(std::string_view& text);
// The same with the apostrophe and the hyphen as word characters too.
std::string CutWordToken(std::string& text);

// Counts the words of a text: every token of CutWordToken except blanks and
// the signs , ( ) " ? . / < > ~ ` @ # $ % ^ & * +. Each double-byte
// character is one word; other signs such as "!" count.
int CountWords(std::string_view text);

// False for an empty text; "$" followed by hexadecimal digits (a lone "$"
// too) or decimal digits only are numbers.
bool IsNumberText(std::string_view text);

// a * b / c with a 64-bit product, the quotient rounded toward zero. A
// quotient that does not fit an int is clamped; a divisor of 0 gives 0.
int MulDivInt(int a, int b, int c);

// 1-based position of the first occurrence of `part` at or after the
// 1-based position `start` in `text` (the whole text when start <= 1), or 0.
std::size_t PosFrom(std::string_view part, std::string_view text, std::ptrdiff_t start);

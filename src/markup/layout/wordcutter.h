#pragma once
// Cutting the text of a run into the words that line breaking places.
#include <string>
#include <string_view>
#include <vector>

// The words of a run's text (after "&#LT" and "&#GT" were decoded):
// - a double-byte character is a word of its own, except the marks that
//   keep with a neighbour (gbk::keepsWithPrevious, gbk::keepsWithNext), so
//   that a closing mark never begins a line nor an opening one ends it;
// - a blank, a carriage return, "!", ",", ".", ":" and "?" end the word
//   they join;
// - line feeds are dropped;
// - a character reference "&#n;" or "&#$h;" ends the word it joins as the
//   wide-character mark LF "&#" number ";" (see IsWideCharacterCode).
std::vector<std::string> CutWords(std::string_view text);

// Whether the token after "&#" is a character code: decimal digits, or "$"
// and at least one hexadecimal digit, with a value of at most U+10FFFF.
// Anything else stays plain text, so that "&#$" or a huge number can never
// reach the wide-text measuring as a mark that does not convert.
bool IsWideCharacterCode(std::string_view token);

/*
 * Finds names and whole words in script text without regard to case, giving 1-based positions and
 * 0 for none. FindWholeWord walks a character at a time, passes closed quoted stretches whole and
 * remembers whether the step before was a one-byte word character. FindName looks only at what
 * follows a match, and ReplaceName calls it again and again.
 */
#include "script/word_search.h"

#include "script/script_text.h"

namespace {

bool MatchesNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  return gbk::equalsNoCase(text.substr(at, word.size()), word);
}

bool WordCharAt(std::string_view text, std::size_t at) { return at < text.size() && gbk::isWordChar(text[at]); }

}  // namespace

std::size_t FindWholeWord(std::string_view text, std::string_view word) {
  if (word.empty()) return 0;
  bool afterWordChar = false;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '"') {
      // A closed stretch hides what it holds; an unclosed quote hides nothing.
      std::size_t close = text.find('"', i + 1);
      i = close == std::string_view::npos ? i + 1 : close + 1;
      afterWordChar = false;
      continue;
    }
    if (!afterWordChar && MatchesNoCase(text, i, word) && !WordCharAt(text, i + word.size())) return i + 1;
    std::size_t next = gbk::nextChar(text, i);
    // A step of more than one byte counts as no word character, so a word directly after such a
    // character still matches.
    afterWordChar = next == i + 1 && gbk::isWordChar(text[i]);
    i = next;
  }
  return 0;
}

std::size_t FindName(std::string_view text, std::string_view name, std::size_t from) {
  if (name.empty()) return 0;
  for (std::size_t i = 0; i < text.size(); i = gbk::nextChar(text, i))
    if (i + 1 >= from && MatchesNoCase(text, i, name) && !WordCharAt(text, i + name.size())) return i + 1;
  return 0;
}

std::string ReplaceName(std::string text, std::string_view name, std::string_view replacement) {
  // With text "a+ab", name "a" and replacement "xy", the first find is 1, giving "xy+ab"; the next
  // search starts at 1 + 2 = 3, just past "xy", and "ab" is passed because "b" follows its "a".
  for (std::size_t p = FindName(text, name); p != 0; p = FindName(text, name, p + replacement.size())) {
    text.replace(p - 1, name.size(), replacement);
  }
  return text;
}

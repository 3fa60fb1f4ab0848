/*
 * Cuts a run's text into words by scanning it byte by byte into a LineWords. A "&#" that starts a
 * valid character code becomes a word of its own in the wide-character mark form, double-byte
 * characters go in whole, line feeds are dropped, and every other byte goes in as it is. tokenArea
 * bounds the bytes that CutToken may read after "&#". IsWideCharacterCode decides whether that
 * token is kept as a mark.
 */
#include "markup/layout/wordcutter.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/linewords.h"
#include "base/sysutils.h"
#include "base/textcutters.h"

namespace {

// The bytes from `from` that hold the next token of CutToken: a "$" with the
// word characters after it, or at least one (double-byte) character.
std::string_view tokenArea(std::string_view text, std::size_t from) {
  std::size_t end = from;
  if (end < text.size() && text[end] == '$') ++end;
  while (end < text.size() && gbk::isWordChar(text[end])) ++end;
  // At least two bytes are handed on even when no word character follows, so that a double-byte
  // character after "&#" is still read as one token; substr stops at the end of the text.
  return text.substr(from, std::max(end - from, std::size_t{2}));
}

}  // namespace

bool IsWideCharacterCode(std::string_view token) {
  if (!IsNumberText(token)) return false;
  bool hex = token[0] == '$';
  std::string_view digits = hex ? token.substr(1) : token;
  if (digits.empty()) return false;
  std::uint32_t value = 0;
  for (char c : digits) {
    // (c | 0x20) folds 'A'–'F' to 'a'–'f', so either case gives 10–15.
    std::uint32_t digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * (hex ? 16 : 10) + digit;
    // The check runs after every digit, so the value before a multiply is at most 0x10FFFF and
    // value × 16 + 15 = 17825791 still fits in 32 bits.
    if (value > 0x10FFFF) return false;
  }
  return true;
}

std::vector<std::string> CutWords(std::string_view text) {
  LineWords words;
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (text.compare(i, 2, "&#") == 0) {
      std::string_view area = tokenArea(text, i + 2);
      std::string rest(area);
      std::string token = Trim(CutToken(rest));
      if (IsWideCharacterCode(token)) {
        words.AppendBytes("\n&#" + token + ";");
        words.EndWord();
        // Advances past exactly the bytes that CutToken took: the area's size minus what it left
        // in `rest`.
        i += 2 + area.size() - rest.size();
        if (i < text.size() && text[i] == ';') ++i;
        continue;
      }
      // Not a code: only "&" is kept, and the scan goes on at "#" as an ordinary byte.
      words.AppendByte('&');
      ++i;
    } else if (c >= 0x80) {
      // A lead byte at the very end of the text is taken alone rather than read past the end.
      std::size_t length = std::min<std::size_t>(2, text.size() - i);
      words.AppendCharacter(text.substr(i, length));
      i += length;
    } else if (c == '\n') {
      ++i;
    } else {
      words.AppendByte(static_cast<char>(c));
      ++i;
    }
  }
  return words.Finish();
}

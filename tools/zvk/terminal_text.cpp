/*
 * Converts the text to UTF-8, then turns line breaks into blanks and other control bytes into '?'.
 */
#include "terminal_text.h"

#include "base/gbk.h"

std::string TerminalText(std::string_view gbkText) {
  std::string text = gbk::toUtf8(gbkText);
  for (char& c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n') c = ' ';
    else if (u < 0x20 || u == 0x7F) c = '?';
  }
  return text;
}

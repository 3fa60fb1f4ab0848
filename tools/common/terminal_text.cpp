#include "terminal_text.h"

#include <algorithm>
#include <string>

#include "base/gbk.h"

std::string TextStart(std::string_view gbkText) {
  constexpr std::size_t kShown = 60;
  std::size_t end = 0;
  while (end < gbkText.size() && end < kShown) end = gbk::nextChar(gbkText, end);
  return std::string(gbkText.substr(0, end));
}

std::string TerminalUtf8(std::string_view utf8Text) {
  std::string text(utf8Text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto u = static_cast<unsigned char>(text[i]);
    if (text[i] == '\r' || text[i] == '\n') text[i] = ' ';
    else if (u < 0x20 || u == 0x7F) text[i] = '?';
    // C1 controls (U+0080 to U+009F) act as escapes on some terminals.
    else if (u == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
             static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      text.replace(i, 2, "?");
  }
  return text;
}

std::string TerminalText(std::string_view gbkText) { return TerminalUtf8(gbk::toUtf8(gbkText)); }

namespace {

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    i += length;
  }
  return true;
}

}  // namespace

std::string TerminalMessage(std::string_view text) { return isUtf8(text) ? TerminalUtf8(text) : TerminalText(text); }

std::string Utf8Warning(std::string_view text, std::string_view name) {
  // A NUL byte marks no text: a picture or a sound.
  const auto wide = std::find_if(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
  if (wide == text.end() || text.find('\0') != std::string_view::npos || !isUtf8(text)) return {};
  const auto line = 1 + std::count(text.begin(), wide, '\n');
  return TerminalUtf8(name) + " is saved in UTF-8 (line " + std::to_string(line) +
         " holds its first character beyond ASCII); the reader reads its text as GBK, so its Chinese text shows "
         "garbled. Save it as GBK (for example: iconv -f UTF-8 -t GBK)";
}

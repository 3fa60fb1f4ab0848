#include "pageobjects/widgets/captionlines.h"

#include "base/gbk.h"
#include "platform/canvas.h"

std::string CutCaptionToken(std::string_view& text) {
  std::size_t end = 0;
  while (end < text.size() && gbk::isWordChar(text[end])) ++end;
  if (end == 0) end = gbk::nextChar(text, 0);
  std::string token(text.substr(0, end));
  text.remove_prefix(end);
  return token;
}

namespace {

bool IsDoubleByteChar(const std::string& token) { return token.size() == 2 && gbk::nextChar(token, 0) == 2; }

}  // namespace

std::string FitLine(const TCanvas& canvas, int width, std::string_view& text, const TTokenCutter& cutToken) {
  std::string line;
  while (!text.empty()) {
    std::string_view rest = text;
    std::string token = cutToken(rest);
    if (canvas.TextWidth(line + token) <= width) {
      line += token;
      text = rest;
      continue;
    }
    if (!line.empty()) return line;
    if (IsDoubleByteChar(token)) {
      text = rest;
      return token;
    }
    // As many characters as fit, at least one.
    std::size_t taken = gbk::nextChar(token, 0);
    while (taken < token.size()) {
      const std::size_t next = gbk::nextChar(token, taken);
      if (canvas.TextWidth(std::string_view(token).substr(0, next)) > width) break;
      taken = next;
    }
    text.remove_prefix(taken);
    return token.substr(0, taken);
  }
  return line;
}

#include "pageobjects/widgets/captionlines.h"

#include "base/gbk.h"
#include "platform/canvas.h"

std::string CutCaptionToken(std::string& text) {
  std::size_t end = 0;
  while (end < text.size() && gbk::isWordChar(text[end])) ++end;
  if (end == 0) end = gbk::nextChar(text, 0);
  std::string token = text.substr(0, end);
  text.erase(0, end);
  return token;
}

namespace {

bool IsDoubleByteChar(const std::string& token) { return token.size() == 2 && gbk::nextChar(token, 0) == 2; }

}  // namespace

std::string FitLine(const TCanvas& canvas, int width, std::string& text, const TTokenCutter& cutToken) {
  std::string line;
  while (!text.empty()) {
    std::string token = cutToken(text);
    if (canvas.TextWidth(line + token) <= width) {
      line += token;
      continue;
    }
    if (!line.empty()) {
      text.insert(0, token);
      return line;
    }
    if (IsDoubleByteChar(token)) return token;
    // As many characters as fit, at least one.
    std::size_t taken = gbk::nextChar(token, 0);
    while (taken < token.size()) {
      const std::size_t next = gbk::nextChar(token, taken);
      if (canvas.TextWidth(std::string_view(token).substr(0, next)) > width) break;
      taken = next;
    }
    text.insert(0, token.substr(taken));
    return token.substr(0, taken);
  }
  return line;
}

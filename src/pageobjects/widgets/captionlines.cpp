#include "pageobjects/widgets/captionlines.h"

#include <vector>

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

// A token is first cut from this many bytes of the text; when it fills
// them and still fits, from twice as many, and so on. A word much longer
// than a line is so cut and measured in proportion to the line, not to the
// whole word once for each line it is broken into.
constexpr std::size_t kFirstWindow = 16;

// The end of the text's first `bytes` bytes, moved on past a character
// they would split.
std::size_t WindowEnd(std::string_view text, std::size_t bytes) {
  std::size_t end = 0;
  while (end < bytes && end < text.size()) end = gbk::nextChar(text, end);
  return end;
}

// The bytes of the longest run of the token's characters, at least one,
// whose width stays within `width`; the whole token is wider. A longer run
// is never narrower, so the run is found by halving.
std::size_t FittingChars(const TCanvas& canvas, int width, std::string_view token) {
  std::vector<std::size_t> ends;
  for (std::size_t end = 0; end < token.size();) ends.push_back(end = gbk::nextChar(token, end));
  std::size_t fits = 0, tooWide = ends.size() - 1;
  while (tooWide - fits > 1) {
    const std::size_t mid = fits + (tooWide - fits) / 2;
    if (canvas.TextWidth(token.substr(0, ends[mid])) > width) tooWide = mid;
    else fits = mid;
  }
  return ends[fits];
}

}  // namespace

std::string FitLine(const TCanvas& canvas, int width, std::string_view& text, const TTokenCutter& cutToken) {
  std::string line;
  while (!text.empty()) {
    // The token, or a beginning of it that is already too wide.
    std::string token;
    bool whole = false, fits = false;
    for (std::size_t window = kFirstWindow;; window *= 2) {
      const std::size_t end = WindowEnd(text, window);
      std::string_view part = text.substr(0, end);
      token = cutToken(part);
      whole = token.size() < end || end == text.size();
      fits = canvas.TextWidth(line + token) <= width;
      if (whole || !fits) break;
    }
    if (whole && fits) {
      line += token;
      text.remove_prefix(token.size());
      continue;
    }
    if (!line.empty()) return line;
    if (IsDoubleByteChar(token)) {
      text.remove_prefix(token.size());
      return token;
    }
    const std::size_t taken = FittingChars(canvas, width, token);
    text.remove_prefix(taken);
    return token.substr(0, taken);
  }
  return line;
}

/*
 * Converts the angle brackets of run texts to their mark-up escapes and back. Each replacement
 * goes through the GBK-aware find, so a bracket byte that is the second half of a two-byte
 * character is left as it is.
 */
#include "pageobjects/text/richtextescape.h"

#include "base/gbk.h"

namespace {

constexpr std::string_view kLT = "&#LT";
constexpr std::string_view kGT = "&#GT";

// Every occurrence of `from` that starts on a character boundary.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  // The search resumes after each replaced match, so inserted text is never scanned again; no
  // match returns the text unchanged.
  for (std::size_t hit; (hit = gbk::find(text, from, at)) != std::string_view::npos; at = hit + from.size()) {
    out.append(text.substr(at, hit - at));
    out.append(to);
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::string EscapeLT(std::string_view text) { return replaceAll(text, "<", kLT); }
std::string EscapeGT(std::string_view text) { return replaceAll(text, ">", kGT); }
std::string UnescapeLT(std::string_view text) { return replaceAll(text, kLT, "<"); }
std::string UnescapeGT(std::string_view text) { return replaceAll(text, kGT, ">"); }

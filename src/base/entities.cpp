#include "base/entities.h"

namespace {

// Replaces the first occurrence of `code` and searches again from the start
// until none is left. A new occurrence can only overlap the replacement, so
// the search resumes just before it instead of at the start. Every code
// begins with a byte below 0x40, which never is the trail byte of a
// double-byte character, so a plain byte search is safe.
std::string replaceAll(std::string_view text, std::string_view code, std::string_view by) {
  std::string out(text);
  std::size_t from = 0;
  for (;;) {
    std::size_t at = out.find(code, from);
    if (at == std::string::npos) return out;
    out.replace(at, code.size(), by);
    from = at + 1 >= code.size() ? at + 1 - code.size() : 0;
  }
}

}  // namespace

std::string EncodeQuotEntity(std::string_view text) { return replaceAll(text, "\"", "&quot"); }
std::string EncodeQuotNested(std::string_view text) { return replaceAll(text, "\"", "&#38quot"); }
std::string EncodeOpenParen(std::string_view text) { return replaceAll(text, "(", "&#40"); }
std::string EncodeCloseParen(std::string_view text) { return replaceAll(text, ")", "&#41"); }
std::string EncodePercent(std::string_view text) { return replaceAll(text, "%", "&#37"); }
std::string EncodeLineBreaks(std::string_view text) { return replaceAll(text, "\r\n", "&#13&#10"); }

std::string DecodeLineBreaks(std::string_view text) { return replaceAll(text, "&#13&#10", "\r\n"); }
std::string LineBreakCodesToBR(std::string_view text) { return replaceAll(text, "&#13&#10", "<BR>"); }
std::string DecodeLT(std::string_view text) { return replaceAll(text, "&#LT", "<"); }
std::string DecodeGT(std::string_view text) { return replaceAll(text, "&#GT", ">"); }
std::string DecodeQuestionMark(std::string_view text) { return replaceAll(text, "&#63", "?"); }
std::string DecodeQuote34(std::string_view text) { return replaceAll(text, "&#34", "\""); }
std::string DecodePercent(std::string_view text) { return replaceAll(text, "&#37", "%"); }

std::string DecodeQuotEntity(std::string_view text) {
  return replaceAll(replaceAll(replaceAll(text, "&quot;", "\""), "&quot", "\""), "&QUOT", "\"");
}

std::string DecodeAmpersand(std::string_view text) { return replaceAll(text, "&#38", "&"); }
std::string DecodeOpenParen(std::string_view text) { return replaceAll(text, "&#40", "("); }
std::string DecodeCloseParen(std::string_view text) { return replaceAll(text, "&#41", ")"); }
std::string DecodeSemicolon(std::string_view text) { return replaceAll(text, "&#59", ";"); }

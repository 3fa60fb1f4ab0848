/*
 * Measures and draws text in which "\n&#" code ";" marks stand for single characters. forEachPiece
 * splits the text in order into plain runs and marked characters. Plain runs go through the
 * canvas's narrow text calls, and marked characters, turned into UTF-16, go through its wide
 * calls. Drawing moves x by each piece's measured width, so a drawn line is exactly as wide as
 * MeasureWideText reports.
 */
#include "markup/paint/widetext.h"

#include <string>

#include "base/sysutils.h"
#include "platform/canvas.h"

namespace {

constexpr std::string_view kMark = "\n&#";

// The UTF-16 text of a mark's code. Codes above U+FFFF become their
// surrogate pair; negative codes, lone surrogates and codes beyond U+10FFFF
// become U+FFFD.
std::u16string markCharacter(std::string_view code) {
  std::int64_t value = StrToInt64(code);
  if (value >= 0x10000 && value <= 0x10FFFF) {
    // For example, code 128512 gives v = 0xF600, so the pair is 0xD800 + 0x3D = 0xD83D and 0xDC00
    // + 0x200 = 0xDE00.
    auto v = static_cast<std::uint32_t>(value - 0x10000);
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
  }
  if (value < 0 || value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF)) return u"\uFFFD";
  return std::u16string(1, static_cast<char16_t>(value));
}

// Calls plain(run) and wide(character) for the pieces in order.
template <typename Plain, typename Wide>
void forEachPiece(std::string_view text, Plain plain, Wide wide) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t mark = text.find(kMark, i);
    if (mark == std::string_view::npos) {
      plain(text.substr(i));
      return;
    }
    if (mark > i) plain(text.substr(i, mark - i));
    std::size_t codeStart = mark + kMark.size();
    std::size_t end = text.find(';', codeStart);
    // A mark with no closing ';' takes the rest of the text as its code.
    if (end == std::string_view::npos) end = text.size();
    wide(markCharacter(text.substr(codeStart, end - codeStart)));
    // Steps past the ';'. After an unclosed mark, i goes one past the end and the loop stops.
    i = end + 1;
  }
}

}  // namespace

int MeasureWideText(std::string_view text, const TCanvas& canvas) {
  int width = 0;
  forEachPiece(
      text, [&](std::string_view run) { width += canvas.TextWidth(run); },
      [&](const std::u16string& character) { width += canvas.TextExtentW(character).cx; });
  return width;
}

void DrawWideText(std::string_view text, TCanvas& canvas, int x, int y) {
  forEachPiece(
      text,
      [&](std::string_view run) {
        canvas.TextOut(x, y, run);
        // x moves by the run's own width so the next piece starts where this one ended.
        x += canvas.TextWidth(run);
      },
      [&](const std::u16string& character) {
        canvas.TextOutW(x, y, character);
        x += canvas.TextExtentW(character).cx;
      });
}

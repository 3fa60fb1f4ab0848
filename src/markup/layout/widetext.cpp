#include "markup/layout/widetext.h"

#include <string>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "markup/pagelengths.h"
#include "platform/canvas.h"

namespace {

constexpr std::string_view kMark = "\n&#";

// Plain runs are measured and drawn in pieces of at most this many bytes,
// cut between characters: the platform's text functions take time and
// memory far beyond the length of a huge run (a word of millions of
// letters), and a piece that lies beyond the clip need not be drawn.
constexpr std::size_t kMaxRunPiece = 1024;

template <typename Piece>
void forEachRunPiece(std::string_view run, Piece piece) {
  while (run.size() > kMaxRunPiece) {
    std::size_t cut = 0;
    while (cut < kMaxRunPiece) cut = gbk::nextChar(run, cut);
    piece(run.substr(0, cut));
    run.remove_prefix(cut);
  }
  piece(run);
}

// The UTF-16 text of a mark's code. Codes above U+FFFF become their
// surrogate pair; negative codes, lone surrogates and codes beyond U+10FFFF
// become U+FFFD.
std::u16string markCharacter(std::string_view code) {
  std::int64_t value = StrToInt64(code);
  if (value >= 0x10000 && value <= 0x10FFFF) {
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
    if (end == std::string_view::npos) end = text.size();
    wide(markCharacter(text.substr(codeStart, end - codeStart)));
    i = end + 1;
  }
}

}  // namespace

int MeasureWideText(std::string_view text, const TCanvas& canvas) {
  std::int64_t width = 0;
  forEachPiece(
      text,
      [&](std::string_view run) { forEachRunPiece(run, [&](std::string_view p) { width += canvas.TextWidth(p); }); },
      [&](const std::u16string& character) { width += canvas.TextExtentW(character).cx; });
  return markup::ClampCoordinate(width);
}

int DrawWideText(std::string_view text, TCanvas& canvas, int x, int y) {
  const int right = canvas.ClipRect().Right;
  forEachPiece(
      text,
      [&](std::string_view run) {
        forEachRunPiece(run, [&](std::string_view p) {
          if (x > right) return;
          canvas.TextOut(x, y, p);
          x = markup::ClampCoordinate(std::int64_t{x} + canvas.TextWidth(p));
        });
      },
      [&](const std::u16string& character) {
        if (x > right) return;
        canvas.TextOutW(x, y, character);
        x = markup::ClampCoordinate(std::int64_t{x} + canvas.TextExtentW(character).cx);
      });
  return x;
}

/*
 * Breaks GBK text into lines that fit a pixel width, measured in a canvas's font, and draws them
 * on an image over a copy of the matching part of a background. ShowWrappedText sets the font on
 * the picture's own canvas before calling WrapText, so that lines are measured and drawn in the
 * same font.
 */
#include "setup/wrappedtext.h"

#include "base/gbk.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/image.h"

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Each line grows one whole character at a time (gbk::nextChar keeps double-byte characters
// together), and each step measures the whole prefix from `start`. Empty text gives no lines, and
// a final line break adds no empty line after it.
std::vector<std::string> WrapText(const TCanvas& canvas, std::string_view text, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    std::size_t lastBlank = std::string_view::npos;
    while (end < text.size() && !IsBreak(text[end])) {
      std::size_t next = gbk::nextChar(text, end);
      // The first character of a line stays on it, however wide.
      if (end > start && canvas.TextWidth(text.substr(start, next - start)) > width) break;
      if (text[end] == ' ') lastBlank = end;
      end = next;
    }
    // True only when width stopped the line, not the text's end or a CR or LF.
    const bool cut = end < text.size() && !IsBreak(text[end]);
    // A cut line ends at its last blank, unless the cut falls on one.
    if (cut && text[end] != ' ' && lastBlank != std::string_view::npos && lastBlank > start) end = lastBlank + 1;
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end;
    if (cut) {
      while (start < text.size() && text[start] == ' ') ++start;
    } else {
      // CR LF, a lone CR or a lone LF each count as one break, so "a\n\nb" gives "a", "" and "b".
      if (start < text.size() && text[start] == '\r') ++start;
      if (start < text.size() && text[start] == '\n') ++start;
    }
  }
  return lines;
}

void ShowWrappedText(TImage& label, const TBitmap& background, TRect box, const TFont& font, std::string_view text) {
  label.SetBounds(box.Left, box.Top, box.Width(), box.Height());
  TBitmap& picture = label.Picture();
  picture.SetSize(box.Width(), box.Height());
  TCanvas& canvas = picture.Canvas();
  canvas.CopyRect(Rect(0, 0, box.Width(), box.Height()), background.Canvas(), box);
  canvas.Font() = font;
  canvas.Brush().Style = bsClear;
  int y = 0;
  for (const std::string& line : WrapText(canvas, text, box.Width())) {
    canvas.TextOut(0, y, line);
    // An empty line is measured as "X", so blank lines still move the next line down.
    y += canvas.TextHeight(line.empty() ? std::string_view("X") : std::string_view(line));
  }
  label.Invalidate();
}

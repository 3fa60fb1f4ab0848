#include "markup/layout/simpletextitem.h"

#include "base/entities.h"
#include "base/gbk.h"
#include "base/linewords.h"
#include "base/setifchanged.h"
#include "markup/layout/heldbytes.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/textmeasure.h"
#include "markup/layout/wordcutter.h"
#include "markup/markupcodes.h"
#include "markup/pagelengths.h"
#include "markup/parse/objectplaceholder.h"
#include "platform/canvas.h"
#include "platform/font.h"

namespace {
// What the next character may need beside a mark at the end of a line: one
// full-width character, "中".
constexpr std::string_view kWideCharacter = "\xD6\xD0";
}  // namespace

void TSimpleTextItem::SetText(std::string text) {
  if (!SetIfChanged(text_, std::move(text))) return;
  if (text_.empty()) Clear();
  else Layout();
}

void TSimpleTextItem::RelayoutIfPlaced() {
  if (!pieces_.empty()) Layout();
}

void TSimpleTextItem::SetMarginLeft(int value) {
  if (!SetIfChanged(marginLeft_, value)) return;
  RelayoutIfPlaced();
}

void TSimpleTextItem::SetMarginRight(int value) {
  if (!SetIfChanged(marginRight_, value)) return;
  RelayoutIfPlaced();
}

void TSimpleTextItem::SetWidth(int value) {
  if (!SetIfChanged(width_, value)) return;
  RelayoutIfPlaced();
}

void TSimpleTextItem::SetFirstLineOffset(int value) {
  value = markup::ClampCoordinate(value);
  if (!SetIfChanged(firstLineOffset_, value)) return;
  RelayoutIfPlaced();
}

void TSimpleTextItem::SetLineHeight(int value) {
  value = markup::ClampLength(value);
  if (!SetIfChanged(lineHeight_, value)) return;
  RelayoutIfPlaced();
}

void TSimpleTextItem::SetFirstLine(int value) {
  for (PNewStringItem& piece : pieces_) piece.Line += value - firstLine_;
  firstLine_ = value;
}

void TSimpleTextItem::SetLeft(int value) {
  value = markup::ClampCoordinate(value);
  for (PNewStringItem& piece : pieces_) piece.X += value - left_;
  left_ = value;
}

void TSimpleTextItem::SetTop(int value) {
  value = markup::ClampCoordinate(value);
  for (PNewStringItem& piece : pieces_) piece.Y += value - top_;
  top_ = value;
}

void TSimpleTextItem::ApplyFont(TCanvas& canvas) {
  if (FontName.empty()) {
    FontName = kDefaultFaceName;
    FontSize = 12;
    VertAlign = 0;
    FontColor = clBlue;
    FontStyle = 0;
  }
  constexpr int kStyles = fsBold | fsItalic | fsUnderline | fsStrikeOut;
  TFont& font = canvas.Font();
  if (AltFontOn) {
    font.Name = AltFontName;
    font.Size = AltFontSize;
    font.Color = AltFontColor;
    font.Style = AltFontStyle & kStyles;
  } else {
    font.Name = FontName;
    font.Size = FontSize;
    font.Color = FontColor;
    font.Style = FontStyle & kStyles;
  }
}

int TSimpleTextItem::StartX() const {
  return markup::ClampCoordinate(std::int64_t{left_} + firstLineOffset_ + marginLeft_);
}

void TSimpleTextItem::SetEnd(int x, int y, int line, int height) {
  endX_ = x;
  endY_ = y;
  lastLine_ = line;
  height_ = height;
}

void TSimpleTextItem::RaiseLine(int line, int height) {
  if (LineList) LineList->SetLineHeight(line, height);
}

int TSimpleTextItem::LineHeight(int line) const { return LineList ? LineList->GetLineHeight(line) : textHeight_; }

int TSimpleTextItem::SpaceAbove(int line) const {
  int above = 0, below = 0;
  if (LineList) LineList->GetLineSpaces(line, above, below);
  return above;
}

int TSimpleTextItem::Spaces(int line) const {
  int above = 0, below = 0;
  if (LineList) LineList->GetLineSpaces(line, above, below);
  return above + below;
}

void TSimpleTextItem::PlaceVertically(PNewStringItem& piece) {
  if (VertAlign == markup::kAlignCentre) piece.Y += textHeight_ - LineHeight(piece.Line);
  else if (VertAlign == markup::kVertAlignMiddle) piece.Y -= LineHeight(piece.Line) / 2;
}

void TSimpleTextItem::Layout() {
  if (text_.empty() || !Canvas) return;
  pieces_.clear();
  ApplyFont(*Canvas);
  textHeight_ = TextHeightOfH(*Canvas);
  // A run that places nothing leaves the continuation point where it was.
  SetEnd(StartX(), top_, firstLine_, 0);
  std::string_view marker = std::string_view(text_).substr(0, 3);
  if (IsPlaceholderMarker(marker)) {
    LayoutPlaceholder();
  } else if (marker == markup::kMarkRuby) {
    LayoutRuby();
  } else {
    std::string decoded = DecodeGT(DecodeLT(text_));
    if (decoded.starts_with("&#*")) LayoutSymbol();
    else if (text_ == "\r") LayoutLineBreak();
    else LayoutPlainText(decoded);
  }
}

void TSimpleTextItem::LayoutSymbol() {
  int th = textHeight_;
  RaiseLine(firstLine_, th);
  PNewStringItem piece{text_, StartX(), top_, firstLine_, th, 0};
  piece.HasAbove = SpaceAbove(firstLine_) != 0;
  SetEnd(StartX() + th, top_, firstLine_, th + Spaces(firstLine_));
  pieces_.push_back(std::move(piece));
}

void TSimpleTextItem::LayoutLineBreak() {
  int n = firstLine_;
  RaiseLine(n, textHeight_);
  int y1 = markup::ClampCoordinate(std::int64_t{top_} + LineHeight(n) + lineHeight_ + Spaces(n));
  RaiseLine(n + 1, textHeight_);
  pieces_.push_back(PNewStringItem{"\r", StartX(), y1, n + 1, 0, 0});
  SetEnd(StartX(), y1, n + 1, 0);
}

// Line breaking. A first word of a line that fills the line or more stands
// alone on it; other words join the line while they fit. The first word of
// the run stays at the continuation point when it fits there, keeps with
// what stands before it (punctuation, a closing mark) or would fill a line
// of its own; otherwise it begins the next line, so that a run that starts
// near the right margin does not run past it.
//
// Widths: each word is measured once (and remembered per font), and a
// piece is as wide as the sum of its words. Measuring a whole piece again
// would double the work and, where the font has fractional advances, round
// differently from its words; painting draws a piece word by word at these
// same widths, so layout and painting agree to the pixel.
namespace {

// A word that may not begin a line: one that starts with punctuation or
// with a mark that keeps with the character before it.
bool KeepsWithTextBefore(std::string_view word) {
  if (word.empty()) return false;
  if (std::string_view(",.:;!?)]}").find(word.front()) != std::string_view::npos) return true;
  return gbk::keepsWithPrevious(word.substr(0, gbk::nextChar(word, 0)));
}

}  // namespace

void TSimpleTextItem::LayoutPlainText(std::string_view decoded) {
  std::vector<std::string> words = CutWords(decoded);
  std::vector<int> widths(words.size());
  for (std::size_t j = 0; j < words.size(); ++j) widths[j] = MeasureWord(*Canvas, words[j]);
  auto join = [&](std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += words[i];
    return text;
  };

  int x = StartX(), y = top_, line = firstLine_;
  int available = FreeWidth() - firstLineOffset_;
  int sum = 0;
  auto newLine = [&](std::string text, int width) {
    PNewStringItem piece{std::move(text), x, y, line, width, 0};
    CloseLine(piece);
    y = markup::ClampCoordinate(std::int64_t{y} + lineHeight_ + LineHeight(line));
    pieces_.push_back(std::move(piece));
    ++line;
    x = left_ + marginLeft_;
    available = FreeWidth();
    sum = 0;
  };

  if (!words.empty() && firstLineOffset_ > 0 && available > 0 && widths[0] > available && widths[0] < FreeWidth() &&
      !KeepsWithTextBefore(words[0])) {
    // Nothing of the run stands on the line it would have gone on.
    y = markup::ClampCoordinate(std::int64_t{y} + lineHeight_ + LineHeight(line));
    ++line;
    x = left_ + marginLeft_;
    available = FreeWidth();
  }

  std::size_t k = 0;
  for (std::size_t j = 0; j < words.size();) {
    if (j == k && widths[j] >= available) {
      newLine(std::move(words[j]), widths[j]);
      k = ++j;
    } else if (sum + widths[j] <= available) {
      sum += widths[j];
      ++j;
    } else {
      newLine(join(k, j), sum);
      k = j;
    }
  }

  // Opening marks that end the run keep with the next run's first
  // character: when no character would fit after them, they begin the next
  // line rather than end this one.
  const std::size_t n = words.size();
  if (n > k + 1 && gbk::onlyOpeningMarks(words[n - 1]) && available - sum < MeasureWord(*Canvas, kWideCharacter)) {
    newLine(join(k, n - 1), sum - widths[n - 1]);
    k = n - 1;
  }

  int lastWidth = 0;
  for (std::size_t j = k; j < words.size(); ++j) lastWidth += widths[j];
  PNewStringItem last{join(k, words.size()), x, y, line, lastWidth, 0};
  RaiseLine(line, textHeight_);
  SetEnd(markup::ClampCoordinate(std::int64_t{x} + last.Width), y, line,
         markup::ClampCoordinate(std::int64_t{y} + LineHeight(line) - top_ + lineHeight_ + Spaces(line)));
  PlaceVertically(last);
  last.HasAbove = SpaceAbove(line) != 0;
  pieces_.push_back(std::move(last));
}

void TSimpleTextItem::CloseLine(PNewStringItem& piece) {
  RaiseLine(piece.Line, textHeight_);
  PlaceVertically(piece);
  piece.HasAbove = SpaceAbove(piece.Line) != 0;
}

std::int64_t TSimpleTextItem::HeldBytes() const {
  std::int64_t bytes = sizeof(TSimpleTextItem) + static_cast<std::int64_t>(pieces_.capacity() * sizeof(PNewStringItem));
  for (const std::string* text : {&text_, &FontName, &AltFontName, &Hint, &SetId, &StyleClass, &Href, &Target, &UseMap})
    bytes += ::HeldBytes(*text);
  for (const PNewStringItem& piece : pieces_) bytes += ::HeldBytes(piece.Text);
  return bytes;
}

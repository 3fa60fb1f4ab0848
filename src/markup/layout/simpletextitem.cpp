#include "markup/layout/simpletextitem.h"

#include "markup/parse/entities.h"
#include "markup/layout/linepropertylist.h"
#include "markup/parse/objectplaceholder.h"
#include "markup/layout/textmeasure.h"
#include "markup/layout/wordcutter.h"
#include "platform/canvas.h"

void TSimpleTextItem::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  if (text_.empty())
    Clear();
  else
    Layout();
}

void TSimpleTextItem::relayoutIfPlaced() {
  if (!pieces_.empty()) Layout();
}

void TSimpleTextItem::SetMarginLeft(int value) {
  if (value == marginLeft_) return;
  marginLeft_ = value;
  relayoutIfPlaced();
}

void TSimpleTextItem::SetMarginRight(int value) {
  if (value == marginRight_) return;
  marginRight_ = value;
  relayoutIfPlaced();
}

void TSimpleTextItem::SetWidth(int value) {
  if (value == width_) return;
  width_ = value;
  relayoutIfPlaced();
}

void TSimpleTextItem::SetFirstLineOffset(int value) {
  if (value == firstLineOffset_) return;
  firstLineOffset_ = value;
  relayoutIfPlaced();
}

void TSimpleTextItem::SetLineHeight(int value) {
  if (value == lineHeight_) return;
  lineHeight_ = value;
  relayoutIfPlaced();
}

void TSimpleTextItem::SetFirstLine(int value) {
  for (PNewStringItem& piece : pieces_) piece.Line += value - firstLine_;
  firstLine_ = value;
}

void TSimpleTextItem::SetLeft(int value) {
  for (PNewStringItem& piece : pieces_) piece.X += value - left_;
  left_ = value;
}

void TSimpleTextItem::SetTop(int value) {
  for (PNewStringItem& piece : pieces_) piece.Y += value - top_;
  top_ = value;
}

void TSimpleTextItem::ApplyFont(TCanvas& canvas) {
  if (FontName.empty()) {
    FontName = "Times New Roma";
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

void TSimpleTextItem::setEnd(int x, int y, int line, int height) {
  endX_ = x;
  endY_ = y;
  lastLine_ = line;
  height_ = height;
}

void TSimpleTextItem::raiseLine(int line, int height) {
  if (LineList) LineList->SetLineHeight(line, height);
}

int TSimpleTextItem::lineHeight(int line) const { return LineList ? LineList->GetLineHeight(line) : textHeight_; }

int TSimpleTextItem::spaceAbove(int line) const {
  int above = 0, below = 0;
  if (LineList) LineList->GetLineSpaces(line, above, below);
  return above;
}

int TSimpleTextItem::spaces(int line) const {
  int above = 0, below = 0;
  if (LineList) LineList->GetLineSpaces(line, above, below);
  return above + below;
}

void TSimpleTextItem::placeVertically(PNewStringItem& piece) {
  if (VertAlign == 2)
    piece.Y += textHeight_ - lineHeight(piece.Line);
  else if (VertAlign == 3)
    piece.Y -= lineHeight(piece.Line) / 2;
}

void TSimpleTextItem::Layout() {
  if (text_.empty() || !Canvas) return;
  pieces_.clear();
  ApplyFont(*Canvas);
  textHeight_ = TextHeightOfH(*Canvas);
  // A run that places nothing leaves the continuation point where it was.
  setEnd(startX(), top_, firstLine_, 0);
  std::string_view marker = std::string_view(text_).substr(0, 3);
  if (IsPlaceholderMarker(marker)) {
    layoutPlaceholder();
  } else if (marker == "%0%") {
    layoutRuby();
  } else {
    std::string decoded = DecodeGT(DecodeLT(text_));
    if (decoded.starts_with("&#*"))
      layoutSymbol();
    else if (text_ == "\r")
      layoutLineBreak();
    else
      layoutPlainText(decoded);
  }
}

void TSimpleTextItem::layoutSymbol() {
  int th = textHeight_;
  raiseLine(firstLine_, th);
  PNewStringItem piece{text_, startX(), top_, firstLine_, th, 0};
  piece.HasAbove = spaceAbove(firstLine_) != 0;
  setEnd(startX() + th, top_, firstLine_, th + spaces(firstLine_));
  pieces_.push_back(std::move(piece));
}

void TSimpleTextItem::layoutLineBreak() {
  int n = firstLine_;
  raiseLine(n, textHeight_);
  int y1 = top_ + lineHeight(n) + lineHeight_ + spaces(n);
  raiseLine(n + 1, textHeight_);
  pieces_.push_back(PNewStringItem{"\r", startX(), y1, n + 1, 0, 0});
  setEnd(startX(), y1, n + 1, 0);
}

// Line breaking. A first word of a line that fills the line or more stands
// alone on it; other words join the line while they fit. The first word of
// the run stays at the continuation point even when it does not fit.
//
// Widths: each word is measured once (and remembered per font), and a
// piece is as wide as the sum of its words. Measuring a whole piece again
// would double the work and, where the font has fractional advances, round
// differently from its words; painting draws a piece word by word at these
// same widths, so layout and painting agree to the pixel.
void TSimpleTextItem::layoutPlainText(std::string_view decoded) {
  std::vector<std::string> words = CutWords(decoded);
  std::vector<int> widths(words.size());
  for (std::size_t j = 0; j < words.size(); ++j) widths[j] = MeasureWord(*Canvas, words[j]);
  auto join = [&](std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += words[i];
    return text;
  };

  int x = startX(), y = top_, line = firstLine_;
  int available = freeWidth() - firstLineOffset_;
  int sum = 0;
  auto newLine = [&](std::string text, int width) {
    PNewStringItem piece{std::move(text), x, y, line, width, 0};
    closeLine(piece);
    y += lineHeight_ + lineHeight(line);
    pieces_.push_back(std::move(piece));
    ++line;
    x = left_ + marginLeft_;
    available = freeWidth();
    sum = 0;
  };

  std::size_t k = 0;
  for (std::size_t j = 0; j < words.size();) {
    if (j == k && widths[j] >= available) {
      newLine(words[j], widths[j]);
      k = ++j;
    } else if (sum + widths[j] <= available) {
      sum += widths[j];
      ++j;
    } else {
      newLine(join(k, j), sum);
      k = j;
    }
  }

  int lastWidth = 0;
  for (std::size_t j = k; j < words.size(); ++j) lastWidth += widths[j];
  PNewStringItem last{join(k, words.size()), x, y, line, lastWidth, 0};
  raiseLine(line, textHeight_);
  setEnd(x + last.Width, y, line, y + lineHeight(line) - top_ + lineHeight_ + spaces(line));
  placeVertically(last);
  last.HasAbove = spaceAbove(line) != 0;
  pieces_.push_back(std::move(last));
}

void TSimpleTextItem::closeLine(PNewStringItem& piece) {
  raiseLine(piece.Line, textHeight_);
  placeVertically(piece);
  piece.HasAbove = spaceAbove(piece.Line) != 0;
}

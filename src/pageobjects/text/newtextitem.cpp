/*
 * Implements TNewTextItem, a run of text in one style that lays itself out as pieces, one per line
 * it reaches, starting at an entry point and ending at an end point where the next run continues.
 * Text is handled a character at a time through gbk, so caret offsets always land on character
 * starts. Layout needs the canvas and reports each line's height to the shared line list.
 * Painting, caret placement, hit testing and centring then read those heights back. Setters that
 * change geometry lay out again only once pieces exist, and Place sets every value before a single
 * layout.
 */
#include "pageobjects/text/newtextitem.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/linewords.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "markup/layout/linepropertylist.h"
#include "markup/styles/stylelist.h"
#include "pageobjects/text/richtextescape.h"
#include "pageobjects/text/selectedrecord.h"
#include "platform/canvas.h"
#include "platform/controls/keycodes.h"

namespace {

// Stored text never holds line feeds; a trailing '\r' survives and is what Layout and GetMarkup
// treat as a final break.
std::string withoutLineFeeds(std::string_view text) {
  std::string out(text);
  std::erase(out, '\n');
  return out;
}

// The style name is used as the tag on both sides, so style "b" with body "x" gives "<b>x</b>".
std::string element(std::string_view style, std::string_view body) {
  return "<" + std::string(style) + ">" + std::string(body) + "</" + std::string(style) + ">";
}

}  // namespace

// Cuts the text into the units that Layout never breaks: a byte of 0x80 or more starts a
// double-byte character that is handed over whole, line feeds are dropped, and LineWords groups
// the rest.
std::vector<std::string> CutRunTokens(std::string_view text) {
  LineWords words;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = gbk::nextChar(text, i);
    if (static_cast<unsigned char>(text[i]) >= 0x80) words.AppendCharacter(text.substr(i, next - i));
    else if (text[i] != '\n') words.AppendByte(text[i]);
    i = next;
  }
  return words.Finish();
}

// Re-clamping the caret keeps it inside the new text and on a character start before the pieces
// are rebuilt.
void TNewTextItem::SetText(std::string_view value) {
  std::string text = withoutLineFeeds(value);
  if (!SetIfChanged(text_, std::move(text))) return;
  SetCaretOffset(caretOffset_);
  Layout();
}

// Marking the font dirty makes ApplyStyle read the style list again instead of keeping the old
// font.
void TNewTextItem::SetStyleName(std::string_view value) {
  if (!SetIfChanged(styleName_, value)) return;
  fontDirty_ = true;
  if (canvas_) ApplyStyle(*canvas_);
  Layout();
}

// A run with no pieces only stores the value; the next Layout or Place uses it.
void TNewTextItem::SetWidth(int value) {
  if (SetIfChanged(width_, value) && !pieces_.empty()) Layout();
}
void TNewTextItem::SetMarginLeft(int value) {
  if (SetIfChanged(marginLeft_, value) && !pieces_.empty()) Layout();
}
void TNewTextItem::SetMarginRight(int value) {
  if (SetIfChanged(marginRight_, value) && !pieces_.empty()) Layout();
}
void TNewTextItem::SetFirstLineOffset(int value) {
  if (SetIfChanged(firstLineOffset_, value) && !pieces_.empty()) Layout();
}
void TNewTextItem::SetAlignment(std::uint8_t value) {
  if (SetIfChanged(alignment_, value) && !pieces_.empty()) Layout();
}

// A move shifts the end point with the pieces, so that a following run
// continues where this one now ends.
void TNewTextItem::SetLeft(int value) {
  // The difference is taken before SetIfChanged overwrites left_; moving from 10 to 25 shifts
  // every piece 15 to the right.
  const int dx = value - left_;
  if (!SetIfChanged(left_, value)) return;
  for (Piece& p : pieces_) p.X += dx;
  if (!pieces_.empty()) endX_ += dx;
}

void TNewTextItem::SetTop(int value) {
  const int dy = value - top_;
  if (!SetIfChanged(top_, value)) return;
  for (Piece& p : pieces_) p.Y += dy;
  if (!pieces_.empty()) endY_ += dy;
}

void TNewTextItem::SetFirstLine(int value) {
  const int dl = value - firstLine_;
  if (!SetIfChanged(firstLine_, value)) return;
  for (Piece& p : pieces_) p.Line += dl;
  // With pieces, the last line is read back from the shifted last piece; without pieces it is
  // shifted by the same amount.
  lastLine_ = pieces_.empty() ? lastLine_ + dl : pieces_.back().Line;
}

void TNewTextItem::Place(int width, int left, int marginLeft, int marginRight, std::uint8_t alignment, int top,
                         int firstLine, int firstLineOffset) {
  width_ = width;
  left_ = left;
  marginLeft_ = marginLeft;
  marginRight_ = marginRight;
  alignment_ = alignment;
  top_ = top;
  firstLine_ = firstLine;
  firstLineOffset_ = firstLineOffset;
  Layout();
}

void TNewTextItem::SetCaretOffset(int offset) {
  // Clamps to the text, then steps back over a trail byte: with "a" followed by a two-byte
  // character, offset 2 becomes 1.
  std::size_t at = static_cast<std::size_t>(std::clamp(offset, 0, static_cast<int>(text_.size())));
  if (!gbk::isCharStart(text_, at)) at = gbk::prevChar(text_, at);
  caretOffset_ = static_cast<int>(at);
}

void TNewTextItem::ApplyStyle(TCanvas& canvas) {
  // The dirty flag is cleared before the lookup, so a name missing from the list is not searched
  // again until something marks the font dirty.
  if (styleName_.empty() || !fontDirty_ || !styleList_) return;
  fontDirty_ = false;
  const TNewTextStyle* style = styleList_->FindTextStyle(styleName_);
  if (!style) return;
  TFont& font = canvas.Font();
  font.Name = style->Font.FontName;
  font.Color = style->Font.Color;
  font.Size = style->Font.Size;
  font.Style = 0;
  for (int bit : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (style->Font.Flags & bit) font.Style |= bit;
}

// Forces this run's font onto its canvas before measuring; callers must have a canvas.
int TNewTextItem::TextHeightH() {
  fontDirty_ = true;
  ApplyStyle(*canvas_);
  return canvas_->TextHeight("H");
}

int TNewTextItem::LineHeight(int line) const {
  // With no line list, every line is as tall as "H" in the canvas's current font, or 0 without a
  // canvas.
  if (lineList_) return lineList_->GetLineHeight(line);
  return canvas_ ? canvas_->TextHeight("H") : 0;
}

void TNewTextItem::RaiseLine(int line, int height) {
  if (lineList_) lineList_->SetLineHeight(line, height);
}

// Only centred runs shift. The line list gives the width of the whole line across runs, otherwise
// only this run's pieces on it count. Width 400, margins 10 and 40 and 150 used give (400 - 150 -
// 50) / 2 = 100.
int TNewTextItem::CentreShift(int line) const {
  if (alignment_ != kAlignCentre) return 0;
  int used = 0;
  if (lineList_) {
    used = lineList_->GetLineWidth(line);
  } else {
    for (const Piece& p : pieces_)
      if (p.Line == line) used += p.Width;
  }
  // A line wider than its room is not centred: it starts at the margin and
  // sticks out to the right, rather than left of the box where nothing
  // shows it.
  return std::max(0, (width_ - used - marginLeft_ - marginRight_) / 2);
}

int TNewTextItem::PieceLeft(const Piece& piece) const { return piece.X + CentreShift(piece.Line); }

// Fills lines greedily with tokens. The first line starts after the first-line offset and has that
// much less room, and each piece reports its line's height as it is placed.
void TNewTextItem::Layout() {
  if (text_.empty()) {
    // An empty run ends where it starts, so that the next run continues
    // from there.
    pieces_.clear();
    endX_ = left_ + firstLineOffset_ + marginLeft_;
    endY_ = top_;
    lastLine_ = firstLine_;
    return;
  }
  if (!canvas_) return;
  pieces_.clear();
  const int h = TextHeightH();
  const int firstX = left_ + firstLineOffset_ + marginLeft_;
  // A line-break run is one break piece at the start of the next line, so a caret after it shows
  // there; both lines get this font's height.
  if (IsLineBreak()) {
    RaiseLine(firstLine_, h);
    int y = top_ + LineHeight(firstLine_);
    pieces_.push_back({std::string(kLineBreak), firstX, y, firstLine_ + 1, 0});
    RaiseLine(firstLine_ + 1, h);
    endX_ = firstX;
    endY_ = y;
    lastLine_ = firstLine_ + 1;
    return;
  }
  std::string_view body = text_;
  // The trailing '\r' is left out of the text pieces and comes back as a break piece after the
  // last one.
  const bool finalBreak = body.back() == '\r';
  if (finalBreak) body.remove_suffix(1);

  int x = firstX;
  int y = top_;
  int line = firstLine_;
  int available = width_ - marginRight_ - marginLeft_ - firstLineOffset_;
  auto place = [&](std::string text) {
    int width = canvas_->TextWidth(text);
    pieces_.push_back({std::move(text), x, y, line, width});
    RaiseLine(line, h);
  };
  auto nextLine = [&] {
    y += LineHeight(line);
    ++line;
    x = left_ + marginLeft_;
    available = width_ - marginRight_ - marginLeft_;
  };
  std::string collected;
  int used = 0;
  for (std::string& token : CutRunTokens(body)) {
    int width = canvas_->TextWidth(token);
    if (collected.empty() && width >= available) {
      // Wider than the line: alone on it, overflowing; never broken.
      place(std::move(token));
      nextLine();
    } else if (available < width + used) {
      place(std::move(collected));
      nextLine();
      collected = std::move(token);
      used = width;
    } else {
      collected += token;
      used += width;
    }
  }
  if (!collected.empty()) place(std::move(collected));
  // With no tokens placed, the end point and last line keep their earlier values.
  if (pieces_.empty()) return;
  const Piece& last = pieces_.back();
  endX_ = last.X + last.Width;
  endY_ = last.Y;
  lastLine_ = last.Line;
  // The break piece has zero width, sits at the first-line x on the line after the text, and gives
  // that line a height.
  if (finalBreak) {
    int breakY = last.Y + LineHeight(last.Line);
    int breakLine = last.Line + 1;
    pieces_.push_back({std::string(kLineBreak), firstX, breakY, breakLine, 0});
    RaiseLine(breakLine, h);
    lastLine_ = breakLine;
  }
}

// Reports this run's height for each line it covers again without laying out, using its own font.
void TNewTextItem::RecordLineHeights() {
  if (!canvas_) return;
  const int h = TextHeightH();
  for (const Piece& p : pieces_) RaiseLine(p.Line, h);
}

// Placeholder runs are laid out but never drawn. Pieces far outside the visible window are
// skipped, with two "W" widths of slack on the left and a line's height above and below the band.
void TNewTextItem::Paint(int x, int width, TCanvas& canvas, int scrollOffset, int bandHeight, int bandTop) {
  if (pieces_.empty() || placeholder_) return;
  fontDirty_ = true;
  ApplyStyle(canvas);
  const int h = canvas.TextHeight("H");
  const int w = canvas.TextWidth("W");
  canvas.Brush().Style = bsClear;
  for (const Piece& p : pieces_) {
    if (p.IsBreak()) continue;
    int lineHeight = lineList_ ? lineList_->GetLineHeight(p.Line) : h;
    if (p.X < x - 2 * w || p.X > x + width) continue;
    if (p.Y < bandTop - lineHeight || p.Y > bandTop + bandHeight + lineHeight) continue;
    // Text sits on the bottom of its line: on a 30-high line with h 20 it is drawn 10 below the
    // piece top.
    if (lineList_) canvas.TextOut(PieceLeft(p), p.Y + lineHeight - h - scrollOffset, p.Text);
    else canvas.TextOut(p.X, p.Y - scrollOffset, p.Text);
  }
}

// Offset 0, or no pieces, gives the run's entry point; a centred run without pieces puts it
// mid-width and reports line -1.
void TNewTextItem::CaretPointAt(int offset, TPoint& point, int& line) {
  if (canvas_) {
    fontDirty_ = true;
    ApplyStyle(*canvas_);
  }
  if (offset == 0 || pieces_.empty()) {
    point.Y = top_;
    if (alignment_ != kAlignCentre) point.X = left_ + firstLineOffset_ + marginLeft_;
    else point.X = pieces_.empty() ? width_ / 2 + left_ : PieceLeft(pieces_.front());
    line = pieces_.empty() ? -1 : pieces_.front().Line;
    return;
  }
  int before = 0;
  for (const Piece& p : pieces_) {
    int length = static_cast<int>(p.Text.size());
    // A caret on a piece boundary belongs to the earlier piece: pieces "ab" and "cd" with offset 2
    // give the end of "ab".
    if (before + length >= offset) {
      if (p.IsBreak()) {
        point = {p.X, p.Y};
      } else {
        std::string_view head = std::string_view(p.Text).substr(0, static_cast<std::size_t>(offset - before));
        point = {PieceLeft(p) + (canvas_ ? canvas_->TextWidth(head) : 0), p.Y};
      }
      line = p.Line;
      return;
    }
    before += length;
  }
  // An offset past every piece gives the point (-1, -1), which MoveCaret checks for.
  point = {-1, -1};
  line = -1;
}

void TNewTextItem::CaretPoint(TPoint& point) {
  SetCaretOffset(caretOffset_);
  int line;
  CaretPointAt(caretOffset_, point, line);
}

// Both edges count, and the piece is as tall as its whole line, not only its own font.
bool TNewTextItem::SlotHolds(const Piece& piece, TPoint point) const {
  int left = PieceLeft(piece);
  return left <= point.X && point.X <= left + piece.Width && piece.Y <= point.Y &&
         point.Y <= piece.Y + LineHeight(piece.Line);
}

bool TNewTextItem::PieceAtPoint(TPoint point) const {
  return std::any_of(pieces_.begin(), pieces_.end(), [&](const Piece& p) { return SlotHolds(p, point); });
}

// First looks for a piece under the point, then for a point right of a line's end.
bool TNewTextItem::CaretFromPoint(TPoint point) {
  if (!canvas_) return false;
  fontDirty_ = true;
  ApplyStyle(*canvas_);
  int before = 0;
  for (const Piece& p : pieces_) {
    int length = static_cast<int>(p.Text.size());
    if (!SlotHolds(p, point)) {
      before += length;
      continue;
    }
    // A click on a break piece puts the caret after the break's byte.
    if (p.IsBreak()) {
      caretOffset_ = before + 1;
      return true;
    }
    std::string_view text = p.Text;
    int x = PieceLeft(p);
    for (std::size_t i = 0; i < text.size();) {
      std::size_t next = gbk::nextChar(text, i);
      int width = canvas_->TextWidth(text.substr(i, next - i));
      if (x + width < point.X) {
        x += width;
        i = next;
        continue;
      }
      // The caret goes before or after the character under X by which half is hit: a character
      // spanning 100 to 116 puts X 105 before it and X 110 after it.
      caretOffset_ = before + static_cast<int>(point.X < x + width / 2 ? i : next);
      return true;
    }
    caretOffset_ = before + length;
    return true;
  }
  if (pieces_.empty()) return false;
  const Piece& first = pieces_.front();
  const Piece& last = pieces_.back();
  // Points above the first piece, below the last line, left of where the first line starts or
  // right of where the last line ends are not this run's.
  if (point.Y < first.Y || point.Y > last.Y + LineHeight(last.Line)) return false;
  if (point.Y <= first.Y + LineHeight(first.Line) && point.X < PieceLeft(first)) return false;
  if (point.Y >= last.Y && point.X > PieceLeft(last) + last.Width) return false;
  // Past the end of a line: the caret goes to the end of its piece.
  before = 0;
  for (const Piece& p : pieces_) {
    before += static_cast<int>(p.Text.size());
    if (p.Y <= point.Y && point.Y <= p.Y + LineHeight(p.Line) && PieceLeft(p) + p.Width < point.X) {
      caretOffset_ = before;
      return true;
    }
  }
  return false;
}

// The covered shape runs from the first piece's left on the first line to the last piece's right
// on the last line, as a text selection does.
bool TNewTextItem::CoversPoint(int x, int y) const {
  if (pieces_.empty()) return false;
  const Piece& first = pieces_.front();
  const Piece& last = pieces_.back();
  if (y < first.Y || y > last.Y + LineHeight(lastLine_)) return false;
  if (y < first.Y + LineHeight(first.Line) && x < PieceLeft(first)) return false;
  if (y >= last.Y && x > PieceLeft(last) + last.Width) return false;
  return true;
}

void TNewTextItem::UpdateSelection(TShiftState shift) {
  if (!selection_) return;
  // Only Shift alone extends the selection end; any other state moves the anchor to the caret and
  // deactivates the selection.
  if (shift == ssShift) {
    selection_->EndRun = this;
    selection_->EndOffset = caretOffset_;
    selection_->Active = true;
  } else {
    selection_->StartRun = this;
    selection_->StartOffset = caretOffset_;
    selection_->Active = false;
  }
}

int TNewTextItem::MoveCaret(std::uint16_t key, TShiftState shift) {
  const int length = static_cast<int>(text_.size());
  switch (key) {
    case VK_LEFT:
      // A placeholder's caret is forced to the edge first, so the arrow always leaves the run.
      if (placeholder_) caretOffset_ = 0;
      if (IsLineBreak() || caretOffset_ == 0) return kBefore;
      caretOffset_ = static_cast<int>(gbk::prevChar(text_, static_cast<std::size_t>(caretOffset_)));
      UpdateSelection(shift);
      return kDone;
    case VK_RIGHT:
      if (placeholder_) caretOffset_ = length;
      if (IsLineBreak() || caretOffset_ >= length) return kAfter;
      caretOffset_ = static_cast<int>(gbk::nextChar(text_, static_cast<std::size_t>(caretOffset_)));
      UpdateSelection(shift);
      return kDone;
    case VK_UP:
    case VK_DOWN: {
      // A caret that no piece holds fails quietly: the system's debug
      // message boxes are not shown.
      int index = CaretPieceIndex();
      if (index < 0) return kFailed;
      TPoint point;
      int line;
      CaretPointAt(caretOffset_, point, line);
      const int pieceLine = pieces_[static_cast<std::size_t>(index)].Line;
      int y;
      if (key == VK_UP) {
        if (pieceLine == firstLine_) return kBefore;
        // Up aims three quarters of the previous line's height above the caret's top, down 1.1
        // line heights below: caret top 100 with 20-high lines aims at 85 or 122.
        y = point.Y - LineHeight(pieceLine - 1) * 3 / 4;
      } else {
        if (pieceLine == lastLine_) return kAfter;
        y = point.Y + static_cast<int>(Round(LineHeight(pieceLine) * 1.1));
      }
      if (CaretFromPoint({point.X, y})) {
        UpdateSelection(shift);
        return kDone;
      }
      // A miss at a real point tells the caller to look in the paragraph above or below.
      if (point.X == -1) return kFailed;
      return key == VK_UP ? kAboveMiss : kBelowMiss;
    }
    default: return kIgnored;
  }
}

// At or past the end, nothing is deleted and kBefore is returned. Removing the only character
// leaves the text unchanged and returns kAfter, leaving the run to the caller.
int TNewTextItem::DeleteForward() {
  std::size_t at = static_cast<std::size_t>(caretOffset_);
  if (at >= text_.size()) return kBefore;
  std::string rest = text_;
  rest.erase(at, gbk::nextChar(text_, at) - at);
  if (rest.empty()) return kAfter;
  SetText(rest);
  return kDone;
}

int TNewTextItem::DeleteBackward() {
  std::size_t at = static_cast<std::size_t>(caretOffset_);
  if (at == 0) return kBefore;
  std::size_t from = gbk::prevChar(text_, at);
  std::string rest = text_;
  rest.erase(from, at - from);
  if (rest.empty()) return kAfter;
  // The caret moves to the removed character's start before SetText, whose clamp then keeps it
  // there.
  caretOffset_ = static_cast<int>(from);
  SetText(rest);
  return kDone;
}

// Offset 0 maps to the first piece and an offset at or past the end to the last one; otherwise a
// boundary belongs to the earlier piece.
int TNewTextItem::CaretPieceIndex() const {
  if (pieces_.empty()) return -1;
  if (caretOffset_ == 0) return 0;
  if (caretOffset_ >= static_cast<int>(text_.size())) return static_cast<int>(pieces_.size()) - 1;
  int reached = 0;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    reached += static_cast<int>(pieces_[i].Text.size());
    if (reached >= caretOffset_) return static_cast<int>(i);
  }
  return -1;
}

int TNewTextItem::CaretLine() const {
  int index = CaretPieceIndex();
  return index < 0 ? firstLine_ : pieces_[static_cast<std::size_t>(index)].Line;
}

bool TNewTextItem::CaretToLineStart(int line) {
  // Without pieces, or with the caret at 0, the caret stays put and the result only tells whether
  // the run starts on that line.
  if (pieces_.empty() || caretOffset_ == 0) return firstLine_ == line;
  int before = 0;
  for (const Piece& p : pieces_) {
    if (p.Line == line) {
      caretOffset_ = before;
      return true;
    }
    before += static_cast<int>(p.Text.size());
  }
  return false;
}

bool TNewTextItem::CaretToLineEnd(int line) {
  if (pieces_.empty()) return firstLine_ == line;
  if (caretOffset_ >= static_cast<int>(text_.size())) return pieces_.back().Line == line;
  for (std::size_t i = pieces_.size(); i-- > 0;) {
    if (pieces_[i].Line != line) continue;
    int through = 0;
    for (std::size_t k = 0; k <= i; ++k) through += static_cast<int>(pieces_[k].Text.size());
    // The caret goes after the last piece on the line: pieces "ab", "cde" and "f" give 5 for the
    // line of "cde", while the run's last piece sends it to the text end.
    caretOffset_ = i + 1 == pieces_.size() ? static_cast<int>(text_.size()) : through;
    return true;
  }
  return false;
}

// A line-break run writes only "<BR>", and a trailing '\r' becomes "<BR>" after the escaped text's
// element.
std::string TNewTextItem::GetMarkup() const {
  if (text_.empty()) return {};
  if (IsLineBreak()) return "<BR>";
  std::string_view text = text_;
  bool finalBreak = text.back() == '\r';
  if (finalBreak) text.remove_suffix(1);
  std::string out = element(styleName_, EscapeGT(EscapeLT(text)));
  if (finalBreak) out += "<BR>";
  return out;
}

std::string TNewTextItem::CopyPart(int from, int to) const {
  const int length = static_cast<int>(text_.size());
  // A negative start means 0 and a negative end means the text end, so "hello" from 1 to -1 copies
  // "ello".
  from = std::clamp(from < 0 ? 0 : from, 0, length);
  to = std::clamp(to < 0 ? length : to, 0, length);
  if (to <= from) return {};
  return element(styleName_, EscapeGT(EscapeLT(std::string_view(text_).substr(from, to - from))));
}

std::string TNewTextItem::CutPart(int from, int to) {
  std::string part = CopyPart(from, to);
  if (part.empty()) return part;
  const int length = static_cast<int>(text_.size());
  from = std::clamp(from < 0 ? 0 : from, 0, length);
  to = std::clamp(to < 0 ? length : to, 0, length);
  // A caret after the cut shifts left by its length and one inside it moves to its start: caret 7
  // with 2 to 5 cut becomes 4.
  if (caretOffset_ >= to) caretOffset_ -= to - from;
  else if (caretOffset_ > from) caretOffset_ = from;
  std::string rest = text_;
  rest.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  SetText(rest);
  return part;
}

#include "pageobjects/text/selfedit.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/setifchanged.h"
#include "platform/canvas.h"
#include "platform/controls/keycodes.h"

namespace {

constexpr TColor kCaretColour = RGB(255, 255, 0);
constexpr TColor kSelectionColour = RGB(0, 0, 255);
// A text box is white, its text black.
constexpr TColor kBoxColour = clWhite;

}  // namespace

std::string InsertText(std::string_view S, std::string_view Inserted, int Count) {
  std::size_t at = std::min(static_cast<std::size_t>(std::max(Count, 0)), S.size());
  std::string out(S.substr(0, at));
  out += Inserted;
  out += S.substr(at);
  return out;
}

TSelfEdit::TSelfEdit() {
  caretTimer_.SetEnabled(false);
  caretTimer_.SetInterval(kCaretBlinkMs);
  caretTimer_.SetOnTimer([this] { Tick(); });
}

void TSelfEdit::SetText(std::string_view value) {
  if (!SetIfChanged(text_, value)) return;
  SetCaretPos(caretPos_);
  if (selEnd_ > TextLength() || (selEnd_ >= 0 && !gbk::isCharStart(text_, static_cast<std::size_t>(selEnd_))))
    selEnd_ = -1;
  Paint();
}

void TSelfEdit::SetPassword(bool on) {
  if (!SetIfChanged(password_, on)) return;
  Paint();
}

void TSelfEdit::SetFocused(bool on) {
  focused_ = on;
  caretTimer_.SetEnabled(on);
}

void TSelfEdit::SetCaretPos(int pos) {
  std::size_t p = static_cast<std::size_t>(std::clamp(pos, 0, TextLength()));
  if (!gbk::isCharStart(text_, p)) p = gbk::prevChar(text_, p);
  caretPos_ = static_cast<int>(p);
}

void TSelfEdit::Tick() {
  if (focused_) DrawCaret();
  else caretTimer_.SetEnabled(false);
}

int TSelfEdit::ScrollOffset() const {
  int s = 0;
  if (OnGetScrollOffset) OnGetScrollOffset(s);
  return s;
}

std::string TSelfEdit::Display(std::string_view part) const {
  return password_ ? std::string(part.size(), '*') : std::string(part);
}

int TSelfEdit::WidthOf(std::string_view part) const { return canvas_->TextWidth(Display(part)); }

void TSelfEdit::ApplyFont(TCanvas& canvas) const {
  canvas.Font().Name = FontName;
  canvas.Font().Size = FontSize;
}

void TSelfEdit::ChooseWindow() {
  const int limit = width_ - kTextMargin;
  std::string_view text = text_;
  std::size_t start = 0;
  std::size_t end = text.size();
  if (WidthOf(text) > limit) {
    // n: the shortest start of the text that is wider than the box. The
    // window holds n + 1 bytes and ends at the caret, or starts at the
    // text's start when the caret stands nearer to it than that.
    std::size_t n = 0;
    while (n < text.size() && WidthOf(text.substr(0, n)) <= limit) n = gbk::nextChar(text, n);
    const std::size_t caret = std::min(static_cast<std::size_t>(caretPos_), text.size());
    const std::size_t length = std::min(n + 1, text.size());
    start = caret >= length ? caret - length : 0;
    end = std::min(start + length, text.size());
    // A window never shows half of a two-byte character.
    std::size_t boundary = 0;
    while (boundary < start) boundary = gbk::nextChar(text, boundary);
    start = boundary;
    std::size_t last = start;
    for (std::size_t next; last < end && (next = gbk::nextChar(text, last)) <= end;) last = next;
    end = last;
  }
  windowStart_ = static_cast<int>(start);
  shownText_ = std::string(text.substr(start, end - start));
}

void TSelfEdit::Paint() {
  if (!canvas_) return;
  const int left = left_, top = top_ - ScrollOffset();
  PaintOn(*canvas_, {left, top, left + width_ - 1, top + height_ - 1}, {left + 1, top + 1});
}

void TSelfEdit::PaintTo(TCanvas& canvas, int scrollOffset) {
  const int left = left_, top = top_ - scrollOffset;
  TCanvas* own = canvas_;
  canvas_ = &canvas;
  PaintOn(canvas, {left, top, left + width_ - 1, top + height_ - 1}, {left, top});
  canvas_ = own;
}

void TSelfEdit::PaintOn(TCanvas& canvas, TRect box, TPoint origin) {
  ApplyFont(canvas);
  ChooseWindow();
  // The canvas is the page's, whose text painting leaves its brush clear:
  // the box clears itself with a brush of its own, or Backspace would leave
  // the old text under the new. Its text goes over that background; only a
  // selection has a background of its own.
  const TBrush brush = canvas.Brush();
  canvas.Brush() = TBrush{kBoxColour, bsSolid};
  canvas.FillRect(box);
  canvas.Brush().Style = bsClear;
  canvas.Font().Color = clBlack;
  std::string shown = Display(shownText_);
  if (!HasSelection()) {
    canvas.TextOut(origin.X, origin.Y, shown);
    canvas.Brush() = brush;
    return;
  }
  // The selection's ends as offsets into the shown window.
  auto inWindow = [&](int pos) {
    return static_cast<std::size_t>(std::clamp(pos - windowStart_, 0, static_cast<int>(shown.size())));
  };
  std::size_t a = inWindow(std::min(caretPos_, selEnd_));
  std::size_t b = inWindow(std::max(caretPos_, selEnd_));
  std::string first = shown.substr(0, a);
  std::string middle = shown.substr(a, b - a);
  canvas.TextOut(origin.X, origin.Y, first);
  canvas.Brush() = TBrush{kSelectionColour, bsSolid};
  canvas.Font().Color = clWhite;
  canvas.TextOut(origin.X + canvas.TextWidth(first), origin.Y, middle);
  canvas.Brush().Style = bsClear;
  canvas.Font().Color = clBlack;
  canvas.TextOut(origin.X + canvas.TextWidth(first + middle), origin.Y, shown.substr(b));
  canvas.Brush() = brush;
}

void TSelfEdit::DrawCaret() {
  if (!canvas_) return;
  TCanvas& canvas = *canvas_;
  ApplyFont(canvas);
  int k = std::clamp(caretPos_ - windowStart_, 0, static_cast<int>(shownText_.size()));
  int s = ScrollOffset();
  int before = WidthOf(std::string_view(shownText_).substr(0, static_cast<std::size_t>(k)));
  // The canvas is the page's: whatever draws on it next finds the pen as it
  // was, not in exclusive-or mode.
  const TPen pen = canvas.Pen();
  canvas.Pen() = TPen{kCaretColour, 2, psSolid, pmXor};
  const int x = left_ + before + 2, y = top_ - s + 1;
  canvas.MoveTo(x, y);
  canvas.LineTo(x, y + canvas.TextHeight("A"));
  canvas.Pen() = pen;
}

void TSelfEdit::DeleteRange(int from, int to) {
  text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

void TSelfEdit::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  const bool shiftAlone = Shift == ssShift;
  const int length = TextLength();
  auto before = [&](int pos) { return static_cast<int>(gbk::prevChar(text_, static_cast<std::size_t>(pos))); };
  auto after = [&](int pos) { return static_cast<int>(gbk::nextChar(text_, static_cast<std::size_t>(pos))); };
  switch (Key) {
    case VK_RETURN: return;
    case VK_BACK:
    case VK_DELETE:
      if (HasSelection()) {
        int a = std::min(caretPos_, selEnd_);
        DeleteRange(a, std::max(caretPos_, selEnd_));
        caretPos_ = a;
      } else if (Key == VK_BACK) {
        if (caretPos_ == 0) return;
        int from = before(caretPos_);
        DeleteRange(from, caretPos_);
        caretPos_ = from;
      } else {
        if (caretPos_ == length) {
          selEnd_ = -1;
          return;
        }
        DeleteRange(caretPos_, after(caretPos_));
      }
      selEnd_ = -1;
      break;
    case VK_LEFT:
      if (caretPos_ == 0) {
        if (HasSelection()) selEnd_ = -1;
        return;
      }
      if (!shiftAlone) {
        caretPos_ = before(caretPos_);
        selEnd_ = -1;
      } else if (!HasSelection()) {
        selEnd_ = before(caretPos_);
      } else if (selEnd_ > 0) {
        selEnd_ = before(selEnd_);
      }
      break;
    case VK_RIGHT:
      if (caretPos_ == length) {
        if (HasSelection()) selEnd_ = -1;
        return;
      }
      if (!shiftAlone) {
        caretPos_ = after(caretPos_);
        selEnd_ = -1;
      } else if (!HasSelection()) {
        selEnd_ = after(caretPos_);
      } else if (selEnd_ < length) {
        selEnd_ = after(selEnd_);
      }
      break;
    case VK_HOME:
      caretPos_ = 0;
      selEnd_ = -1;
      break;
    case VK_END:
      caretPos_ = length;
      selEnd_ = -1;
      break;
    default: break;
  }
  Paint();
}

void TSelfEdit::KeyPress(char& Key) {
  if (Key == VK_RETURN || Key == VK_BACK) return;
  text_ = InsertText(text_, std::string_view(&Key, 1), caretPos_);
  ++caretPos_;
  selEnd_ = -1;
  Paint();
}

int TSelfEdit::PosFromPoint(int X) const {
  std::string_view shown = shownText_;
  if (shown.empty()) return windowStart_;
  if (WidthOf(shown.substr(0, gbk::nextChar(shown, 0))) / 2 > X) return windowStart_;
  // The first character whose right end lies less than its own width from
  // the point: the caret goes after it.
  for (std::size_t i = 0; i < shown.size();) {
    std::size_t next = gbk::nextChar(shown, i);
    int prefix = WidthOf(shown.substr(0, next));
    int character = WidthOf(shown.substr(i, next - i));
    if (prefix + character > X && prefix - character < X) return windowStart_ + static_cast<int>(next);
    i = next;
  }
  return windowStart_ + static_cast<int>(shown.size());
}

// The owner hands on only the points over the box. A click anywhere in it,
// beside the text too, keeps the focus and puts the caret at the nearest
// place: the text's extent alone would leave a box that holds a short text
// without a way back to the keyboard.
void TSelfEdit::MouseDown(TMouseButton, TShiftState, int X, int Y) {
  if (text_.empty()) return;
  selEnd_ = -1;
  mousePoint_ = {X, Y};
  SetFocused(true);
  dragging_ = true;
  caretPos_ = PosFromPoint(X);
  Paint();
}

void TSelfEdit::MouseMove(TShiftState, int X, int Y) {
  if (text_.empty()) return;
  mousePoint_ = {X, Y};
  if (!dragging_) return;
  selEnd_ = PosFromPoint(X);
  Paint();
}

void TSelfEdit::MouseUp(TMouseButton, TShiftState, int X, int Y) {
  if (text_.empty()) return;
  if (dragging_) {
    mousePoint_ = {X, Y};
    SetFocused(true);
  }
  dragging_ = false;
}

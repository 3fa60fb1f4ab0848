/*
 * Wraps a TBMPSoftP document in a box that owns its style list, line list and selection. The box
 * gives the document these before any text arrives. SetText takes an optional leading style block
 * off the text, reserves a memory budget through held_, and rebuilds the styles and the document.
 * Rendering paints the document into an off-screen bitmap, inverts the selection over it, adds a
 * scroll bar when the content is taller than the box, and copies the result to the target. A timer
 * blinks an XOR caret. Input goes to the document unless it falls on the scroll bar, and the
 * document's messages come back through DocumentMessage.
 */
#include "pageobjects/text/multiline.h"

#include <algorithm>
#include <vector>

#include "base/gbk.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "markup/styles/linkstate.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// End tag of a style block at the text's start; SetText takes everything before it as the style
// sheet.
constexpr std::string_view kStyleBlockEnd = "</style>";
constexpr std::string_view kStyleMessage = "SL ";
// Selection colour; it is XOR-copied over the text, so drawing the same area twice restores it.
constexpr TColor kSelectionColour = RGB(0, 0, 255);
// The document's place in the box, as the box sets it up.
constexpr int kDocumentTop = 10;
constexpr int kDocumentMarginLeft = 10;
constexpr int kDocumentMarginRight = 15;
constexpr int kDocumentTextIndent = 20;
constexpr int kBarSmallStep = 10;

// The bytes a document holds: its paragraphs, their runs, and the runs'
// texts and pieces.
std::int64_t DocumentBytes(const TBMPSoftP& document) {
  // Counts allocated capacity for the pieces array, plus the bytes HeldBytes reports for each
  // run's text and style name and each piece's text.
  std::int64_t bytes = 0;
  for (int p = 0; p < document.Count(); ++p) {
    const TNewCellItem& paragraph = document.Paragraphs(p);
    bytes += sizeof(TNewCellItem);
    for (int r = 0; r < paragraph.Count(); ++r) {
      const TNewTextItem& run = paragraph.Runs(r);
      bytes += static_cast<std::int64_t>(sizeof(TNewTextItem) + run.Pieces().capacity() * sizeof(TNewTextItem::Piece)) +
               HeldBytes(run.Text()) + HeldBytes(run.StyleName());
      for (const TNewTextItem::Piece& piece : run.Pieces()) bytes += HeldBytes(piece.Text);
    }
  }
  return bytes;
}

// Typed control characters that never reach the document: all from 1 to
// 26 but Backspace and Return.
bool filtered(unsigned char c) { return c >= 1 && c <= 26 && c != 8 && c != 13; }

// Builds a named text style with the given font, size, colours and font flags.
PNewTextStyle textStyle(std::string name, std::string fontName, int size, TColor colour, TColor background, int flags) {
  auto style = std::make_unique<TNewTextStyle>();
  style->Name = std::move(name);
  style->Font = {std::move(fontName), size, colour, background, flags};
  style->Flag = 1;
  return style;
}

}  // namespace

TMultiLine::TMultiLine() {
  // The default style and every shared list are handed to the document before it has any
  // paragraph, because each new paragraph copies them.
  AddTextStyle(styleList_, textStyle(currentStyleName_, kDefaultFaceName, 8, 0, 0xFFFFFF, 0));
  document_.SetStyleList(&styleList_);
  document_.SetLineList(&lineList_);
  document_.SetSelection(&selection_);
  document_.SetLeft(0);
  document_.SetTop(kDocumentTop);
  document_.SetMarginLeft(kDocumentMarginLeft);
  document_.SetMarginRight(kDocumentMarginRight);
  document_.SetTextIndent(kDocumentTextIndent);
  document_.SetCurrentStyle(currentStyleName_);
  document_.OnMessage = [this](std::string& message) { DocumentMessage(message); };
  // The document scrolls against this box's height.
  document_.OnGetBoxHeight = [this] { return height_; };
  // The caret timer stays off until the box gains focus.
  caretTimer_.SetEnabled(false);
  caretTimer_.SetInterval(kCaretBlinkMs);
  caretTimer_.SetOnTimer([this] { Tick(); });
}

TMultiLine::~TMultiLine() {
  // The timer and the message hook are cut before the document is cleared, so neither calls back
  // into the box while it is being torn down.
  caretTimer_.SetEnabled(false);
  document_.OnMessage = nullptr;
  document_.Clear();
}

int TMultiLine::ScrollOffset() const {
  int s = 0;
  // Without a handler, the owner's scroll offset is 0.
  if (OnGetScrollOffset) OnGetScrollOffset(s);
  return s;
}

// --- text ---------------------------------------------------------------------------

// Each link style of the sheet becomes a text style of the same name in its
// link state, on top of the owner's font.
void TMultiLine::AddStyleSheet(std::string_view sheet) {
  styleList_.ParseStyleSheet(sheet);
  std::vector<PNewTextStyle> made;
  for (int i = 0; i < styleList_.Count(); ++i) {
    // Styles of other kinds in the sheet are skipped.
    const auto* link = dynamic_cast<const TLinkStyle*>(&styleList_[i]);
    if (!link) continue;
    TFont font;
    font.Name = FontName;
    font.Size = FontSize;
    font.Color = FontColor;
    TColor background = BrushColor;
    ApplyLinkState(link->Link, font, background);
    made.push_back(textStyle(link->Name, font.Name, font.Size, font.Color, background, font.Style));
  }
  // New styles are added only after the loop, so the list does not grow while it is being indexed.
  for (auto& style : made) AddTextStyle(styleList_, std::move(style));
}

void TMultiLine::SetText(std::string_view markup) {
  std::string_view text = markup;
  std::string_view sheet;
  // For "<style x>rules</style>text", the sheet is "rules" and the document gets "text". If there
  // is no opening tag before the end tag, the whole prefix is the sheet.
  const std::size_t end = gbk::find(text, kStyleBlockEnd);
  if (end != std::string_view::npos) {
    // The rules between the block's tags.
    sheet = text.substr(0, end);
    std::size_t open = gbk::findNoCase(sheet, "<style");
    if (open != std::string_view::npos) {
      std::size_t close = gbk::find(sheet, '>', open);
      sheet = close == std::string_view::npos ? std::string_view() : sheet.substr(close + 1);
    }
    text = text.substr(end + kStyleBlockEnd.size());
  }
  // The text and the least its document will hold, before the box lets go
  // of what it shows: a text whose document would pass the budget is
  // refused before any of it is made.
  held_.Resize(HeldBytes(markup) + TBMPSoftP::LeastBytes(text));
  document_.Clear();
  styleList_.Clear();
  // Without a sheet, the box's own font becomes the only style.
  if (end != std::string_view::npos) AddStyleSheet(sheet);
  else AddTextStyle(styleList_, textStyle(currentStyleName_, FontName, FontSize, FontColor, BrushColor, 0));
  document_.SetMarkup(text);
  try {
    // The budget is set again from what the document actually holds. If that fails, the document
    // is emptied and the budget released before the error goes on; the old text is gone by then.
    held_.Resize(DocumentBytes(document_));
  } catch (...) {
    document_.Clear();
    held_.Resize(0);
    throw;
  }
  Paint();
}

// --- geometry ---------------------------------------------------------------------------

void TMultiLine::SetTop(int value) {
  if (SetIfChanged(top_, value)) Paint();
}

void TMultiLine::SetHeight(int value) {
  if (SetIfChanged(height_, value)) Paint();
}

void TMultiLine::SetWidth(int value) {
  if (!SetIfChanged(width_, value)) return;
  // Only the width reaches the document, which breaks its lines to it.
  document_.SetWidth(value);
  Paint();
}

void TMultiLine::SetFocused(bool on) {
  focused_ = on;
  if (on) ShowCaret();
  else HideCaret();
}

void TMultiLine::SetCanvas(TCanvas* canvas) {
  if (SetIfChanged(canvas_, canvas)) document_.SetCanvas(canvas);
}

// --- painting -----------------------------------------------------------------------------

void TMultiLine::Paint() {
  // Nothing is drawn until the box has both size and a canvas.
  if (width_ == 0 || height_ == 0 || !canvas_) return;
  Render(*canvas_, ScrollOffset(), true);
}

void TMultiLine::PaintTo(TCanvas& canvas, int scrollOffset) {
  if (width_ == 0 || height_ == 0) return;
  // Draws onto any canvas at a given scroll offset, leaving the caret untouched.
  Render(canvas, scrollOffset, false);
}

void TMultiLine::Render(TCanvas& target, int s, bool live) {
  const int x = OffsetX + left_;
  // The box's place on the target, moved up by the owner's scroll offset.
  const int y = OffsetY + top_ - s;
  if (document_.Count() == 0) {
    // Nothing to show yet: a frame in the canvas's pen and brush.
    int shorter = live ? 0 : 1;
    target.Brush().Style = bsSolid;
    target.Rectangle(x, y, x + width_ - shorter, y + height_ - shorter);
    target.FillRect({x + 1, y + 1, x + width_ - 2 - shorter, y + height_ - 2 - shorter});
    // The width is passed on so the first text lays out to the box.
    document_.SetWidth(width_);
    if (live && focused_) ShowCaret();
    return;
  }
  // Everything is drawn into this bitmap and copied to the target with one Draw.
  TBitmap bitmap(width_, height_, pf24bit);
  TCanvas& canvas = bitmap.Canvas();
  // Drawn with the glyphs the text was measured with.
  canvas.SetFontProvider(target.GetFontProvider());
  canvas.FillRect({0, 0, width_, height_});
  canvas.Font().Name = target.Font().Name;
  canvas.Font().Size = target.Font().Size;
  canvas.Font().Color = target.Font().Color;
  // The document paints with its own scroll offset and view top, which are separate from the
  // owner's offset.
  document_.Paint(0, width_, canvas, document_.ScrollOffset(), height_, document_.ViewTop());
  if (live) {
    HideCaret();
    TPoint caret;
    document_.CaretPoint(caret);
    caretX_ = caret.X;
    // The caret is kept in box coordinates, less the document's scroll.
    caretY_ = caret.Y - document_.ScrollOffset();
    if (focused_) ShowCaret();
  }
  if (selection_.Active) MarkSelection(canvas);
  // The bar appears once content plus slack is taller than the box.
  if (document_.ContentHeight() + kContentSlack > height_) ShowScrollBar(canvas);
  target.SetCopyMode(cmSrcCopy);
  canvas.SetCopyMode(cmSrcCopy);
  if (!live) canvas.Brush().Style = bsClear;
  target.Draw(x, y, bitmap);
  // The first live paint after the bar exists gives it a timer and connects its scrolling to
  // BarScroll, once.
  if (live && scrollBar_ && !scrollBar_->Timer()) {
    scrollBar_->SetTimer(std::make_unique<TTimer>());
    scrollBar_->OnScroll = [this](TselfScrollBar&, std::uint8_t, int& position) { BarScroll(position); };
  }
}

bool TMultiLine::RunInDocument(const TNewTextItem* run) const {
  if (!run) return false;
  for (int i = 0; i < document_.Count(); ++i)
    if (document_.Paragraphs(i).IndexOf(run) >= 0) return true;
  return false;
}

// The selection's runs are looked up first: a selection that names a run
// no longer in the document is not drawn.
void TMultiLine::MarkSelection(TCanvas& canvas) {
  if (!RunInDocument(selection_.StartRun) || !RunInDocument(selection_.EndRun)) return;
  TPoint start, end;
  int startLine, endLine;
  selection_.StartRun->CaretPointAt(selection_.StartOffset, start, startLine);
  selection_.EndRun->CaretPointAt(selection_.EndOffset, end, endLine);
  // A negative line means the run has no place for that offset, so nothing is drawn.
  if (startLine < 0 || endLine < 0) return;
  start.Y -= document_.ScrollOffset();
  end.Y -= document_.ScrollOffset();
  DrawSelection(start, end, width_, canvas, left_, document_.LineHeight(startLine), document_.LineHeight(endLine));
}

void DrawSelection(TPoint start, TPoint end, int width, TCanvas& canvas, int left, int startLineHeight,
                   int endLineHeight) {
  // The ends are ordered top to bottom, then left to right, and each keeps its own line height.
  if (end.Y < start.Y || (end.Y == start.Y && end.X < start.X)) {
    std::swap(start, end);
    std::swap(startLineHeight, endLineHeight);
  }
  TRect whole = canvas.ClipRect();
  // The bitmap is at least 1 by 1, even for an empty clip rectangle.
  TBitmap blue(std::max(whole.Width(), 1), std::max(whole.Height(), 1), pf24bit);
  blue.Canvas().Brush().Color = kSelectionColour;
  blue.Canvas().FillRect({0, 0, blue.Width(), blue.Height()});
  canvas.SetCopyMode(cmSrcInvert);
  auto invert = [&](TRect area) {
    if (area.IsEmpty()) return;
    canvas.CopyRect(area, blue.Canvas(), {0, 0, area.Width(), area.Height()});
  };
  if (start.Y == end.Y) {
    invert({start.X, start.Y, end.X, start.Y + startLineHeight});
  } else {
    invert({start.X, start.Y, left + width, start.Y + startLineHeight});
    if (startLineHeight < end.Y - start.Y - 3) invert({left, start.Y + startLineHeight, left + width, end.Y});
    invert({left, end.Y, end.X, end.Y + endLineHeight});
  }
  canvas.SetCopyMode(cmSrcCopy);
}

void TMultiLine::ShowScrollBar(TCanvas& canvas) {
  // The bar is made the first time it is needed, starting with a maximum of 0.
  if (!scrollBar_) {
    scrollBar_ = std::make_unique<TselfScrollBar>();
    scrollBar_->SetMax(0);
  }
  TselfScrollBar& bar = *scrollBar_;
  bar.SetSmallStep(kBarSmallStep);
  bar.FitRightEdge(width_, height_, document_.ContentHeight() + kContentSlack);
  // The thumb shows the document's scroll offset, in the bar's pixels.
  if (bar.Scale() > 0) bar.SetPosition(static_cast<int>(Round(document_.ScrollOffset() / bar.Scale())));
  bar.DrawTo(canvas);
}

void TMultiLine::BarScroll(int position) {
  // A negative bar position clamps to 0 before the document's view shifts.
  document_.ScrollTo(std::max(position, 0));
  Paint();
}

// --- caret ---------------------------------------------------------------------------------

void TMultiLine::ShowCaret() {
  if (!canvas_) return;
  // The caret blinks only while its top lies in the box with room for a text line below it. With a
  // height of 100 and a text height of 16, that means caretY from 0 to 84.
  if (caretY_ >= 0 && caretY_ <= height_ - canvas_->TextHeight("I")) {
    caretShown_ = true;
    caretTimer_.SetEnabled(true);
  } else {
    HideCaret();
  }
}

void TMultiLine::HideCaret() {
  caretTimer_.SetEnabled(false);
  caretShown_ = false;
}

void TMultiLine::Tick() {
  if (!canvas_) return;
  if (!focused_) {
    caretTimer_.SetEnabled(false);
    return;
  }
  int s = ScrollOffset();
  TCanvas& canvas = *canvas_;
  // A 2-pixel white XOR line is drawn, so alternate ticks draw and erase the caret. The canvas's
  // pen is restored afterwards.
  TPen pen = canvas.Pen();
  canvas.Pen().Width = 2;
  canvas.Pen().Color = clWhite;
  canvas.Pen().Mode = pmXor;
  int x = OffsetX + caretX_ + left_;
  int y = OffsetY + caretY_ + top_ - s;
  canvas.MoveTo(x, y);
  canvas.LineTo(x, y + canvas.TextHeight("I"));
  canvas.Pen() = pen;
  caretShown_ = !caretShown_;
}

// --- input ----------------------------------------------------------------------------------

void TMultiLine::KeyDown(std::uint16_t& Key, TShiftState Shift) { document_.KeyDown(Key, Shift); }

void TMultiLine::KeyPress(char& Key) {
  // Filtered control characters never reach the document.
  if (filtered(static_cast<unsigned char>(Key))) return;
  document_.KeyPress(Key);
}

void TMultiLine::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnBar(X)) {
    // A click on the bar also drops a waiting lead byte, as a click in the text does.
    document_.DropPendingByte();
    scrollBar_->MouseDown();
    return;
  }
  document_.MouseDown(Button, Shift, X, Y);
  SetFocused(true);
}

void TMultiLine::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnBar(X)) scrollBar_->MouseMove(X, Y);
  else document_.MouseMove(Shift, X, Y);
}

void TMultiLine::MouseUp(TMouseButton Button, TShiftState, int X, int) {
  if (OnBar(X)) {
    scrollBar_->MouseUp();
    // Releasing on the bar ends the bar's press and makes it take a step.
    scrollBar_->Step();
    return;
  }
  document_.MouseUp(Button);
  SetFocused(true);
}

// --- messages -------------------------------------------------------------------------------

void TMultiLine::DocumentMessage(std::string& message) {
  // "SL name;rest" becomes "SL font;size;colour;flags;rest", built from the named style's font, so
  // "SL STYLE_0;0;" gives the font, size, colour and flags, then "0;". An unknown name sends
  // nothing.
  if (message.starts_with(kStyleMessage)) {
    std::size_t semicolon = message.find(';');
    std::string name = message.substr(
        kStyleMessage.size(), semicolon == std::string::npos ? std::string::npos : semicolon - kStyleMessage.size());
    const TNewTextStyle* style = styleList_.FindTextStyle(name);
    if (!style) return;
    std::string rest = semicolon == std::string::npos ? std::string() : message.substr(semicolon + 1);
    std::string out = std::string(kStyleMessage) + style->Font.FontName + ";" + std::to_string(style->Font.Size) + ";" +
                      ColorToString(style->Font.Color) + ";" + std::to_string(style->Font.Flags) + ";" + rest;
    Raise(OnSendOut, out);
  } else if (message == "PAINT") {
    // "PAINT" redraws the box and is passed on to its owner; "MOVE" only redraws.
    Paint();
    std::string paint = "PAINT";
    Raise(OnSendOut, paint);
  } else if (message == "MOVE") {
    Paint();
  }
}

#pragma once
// TSelfEdit: an editable one-line text box without a window of its own. It
// paints onto a canvas that its owner lends, takes the key and mouse events
// that the owner forwards while it has the focus, and blinks an XOR caret
// on a timer of its own. Editing keys act on key release; typed text comes
// one GBK byte a key press. Positions are byte offsets into the whole text
// and always stand on character boundaries.
//
// A text wider than the box shows a window of whole characters that ends at
// the caret; the window's start is kept, so the caret, the selection and
// clicks map through it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/geometry.h"
#include "platform/mouse.h"
#include "platform/timer.h"

class TCanvas;

class TSelfEdit {
public:
  static constexpr int kCaretBlinkMs = 800;
  // The shown text keeps this many pixels clear of the box's width.
  static constexpr int kTextMargin = 10;

  TSelfEdit();
  TSelfEdit(const TSelfEdit&) = delete;
  TSelfEdit& operator=(const TSelfEdit&) = delete;

  std::string FontName = "\xCB\xCE\xCC\xE5";  // 宋体
  int FontSize = 9;
  // The owner's vertical scroll offset (0 when unassigned).
  std::function<void(int& Offset)> OnGetScrollOffset;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Text() const { return text_; }
  int TextLength() const { return static_cast<int>(text_.size()); }
  int CaretPos() const { return caretPos_; }
  int SelEnd() const { return selEnd_; }
  bool Password() const { return password_; }
  bool Focused() const { return focused_; }
  bool Dragging() const { return dragging_; }
  TPoint MousePoint() const { return mousePoint_; }
  const std::string& ShownText() const { return shownText_; }
  const TTimer& CaretTimer() const { return caretTimer_; }

  // Stored only; nothing is repainted.
  void SetLeft(int n) { left_ = n; }
  void SetTop(int n) { top_ = n; }
  void SetWidth(int n) { width_ = n; }
  void SetHeight(int n) { height_ = n; }
  void SetCanvas(TCanvas* canvas) { canvas_ = canvas; }
  // A new text repaints; the caret and the selection end are brought back
  // inside it, onto a character boundary.
  void SetText(std::string_view value);
  void SetPassword(bool on);
  // Starts or stops the caret timer; no repaint.
  void SetFocused(bool on);
  // Brought inside the text, onto a character boundary.
  void SetCaretPos(int pos);

  void Paint();
  // Paints on another canvas at the given scroll offset, without the
  // owner's origin offsets (a page's or scene's back buffer).
  void PaintTo(TCanvas& canvas, int scrollOffset);
  // XOR-draws the caret once: each call shows or hides it.
  void DrawCaret();

  void KeyUp(std::uint16_t& Key, TShiftState Shift);
  void KeyPress(char& Key);
  // X and Y are measured from the start of the text; the owner hands on
  // the points over the box, and each puts the caret (or, in a drag, the
  // selection's end) at the nearest place.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

private:
  void Tick();
  int ScrollOffset() const;
  // Asterisks in password mode, one a byte.
  std::string Display(std::string_view part) const;
  int WidthOf(std::string_view part) const;
  void ApplyFont(TCanvas& canvas) const;
  // Chooses the shown window for the current caret (the canvas holds the
  // box's font).
  void ChooseWindow();
  void PaintOn(TCanvas& canvas, TRect box, TPoint origin);
  bool HasSelection() const { return selEnd_ >= 0 && selEnd_ != caretPos_; }
  void DeleteRange(int from, int to);
  // The byte offset in the whole text that a point of the shown text
  // stands for.
  int PosFromPoint(int X) const;

  int left_ = 0;
  int top_ = 0;
  int width_ = 10;
  int height_ = 10;
  TCanvas* canvas_ = nullptr;
  std::string text_;
  int caretPos_ = 0;
  int selEnd_ = -1;
  bool password_ = false;
  std::string shownText_;
  int windowStart_ = 0;
  bool focused_ = false;
  bool dragging_ = false;
  TPoint mousePoint_;
  TTimer caretTimer_;
};

// The first `Count` bytes of S, then Inserted, then the rest of S.
std::string InsertText(std::string_view S, std::string_view Inserted, int Count);

#pragma once
// TMultiLine: an editable multi-line text box with styled text and no
// window of its own. It holds a rich-text document of paragraphs and runs,
// paints it through a bitmap of its own onto a canvas its owner lends,
// blinks an XOR caret, shows a self-drawn scroll bar once the text is
// taller than the box, and passes the owner's keys and mouse events to the
// document.
//
// Its text is an optional "<style>…</style>" block followed by paragraphs
// separated by "<BR>". The block's link styles become the box's text
// styles (their link state); without a block the style "STYLE_0" carries
// the owner's font.
//
// The document a page sets comes out of the scripts' text budget: a text
// that would pass it is a script error; when that shows only once it is
// laid out, the box is left empty.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/colors.h"
#include "base/events.h"
#include "markup/layout/linepropertylist.h"
#include "markup/styles/stylelist.h"
#include "pageobjects/text/bmpsoftp.h"
#include "pageobjects/text/selectedrecord.h"
#include "pageobjects/widgets/selfscrollbar.h"
#include "platform/font.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "script/values/textbudget.h"

class TCanvas;

class TMultiLine {
public:
  static constexpr int kCaretBlinkMs = 500;
  // The scroll bar shows once the content is taller than the box less
  // this margin.
  static constexpr int kContentSlack = 10;

  TMultiLine();
  ~TMultiLine();
  TMultiLine(const TMultiLine&) = delete;
  TMultiLine& operator=(const TMultiLine&) = delete;

  // The owner's font and background, copied in by the owner; the text
  // style "STYLE_0" is made from them when the text has no style block.
  std::string FontName = kDefaultFaceName;
  int FontSize = 8;
  TColor FontColor = clBlack;
  TColor BrushColor = clWhite;
  int OffsetX = 0;
  int OffsetY = 0;
  std::function<void(int& Offset)> OnGetScrollOffset;
  // "PAINT" and "SL " messages to the owner.
  TSendOut OnSendOut;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Focused() const { return focused_; }
  int CaretX() const { return caretX_; }
  int CaretY() const { return caretY_; }
  bool CaretShown() const { return caretShown_; }
  const std::string& CurrentStyleName() const { return currentStyleName_; }
  const TStyleList& StyleList() const { return styleList_; }
  const TSelectedRecord& Selection() const { return selection_; }
  TBMPSoftP& Document() { return document_; }
  const TselfScrollBar* ScrollBar() const { return scrollBar_.get(); }
  const TTimer& CaretTimer() const { return caretTimer_; }

  void SetText(std::string_view markup);
  void GetText(std::string& text) const { document_.GetText(text); }
  void SetLeft(int value) { left_ = value; }
  void SetTop(int value);
  void SetHeight(int value);
  void SetWidth(int value);
  void SetFocused(bool on);
  void SetCanvas(TCanvas* canvas);

  void Paint();
  void PaintTo(TCanvas& canvas, int scrollOffset);
  void ShowCaret();
  void HideCaret();
  void KeyDown(std::uint16_t& Key, TShiftState Shift);
  void KeyPress(char& Key);
  // x and y relative to the box.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void DocumentMessage(std::string& message);

private:
  int ScrollOffset() const;
  void Tick();
  void Render(TCanvas& target, int scrollOffset, bool live);
  bool RunInDocument(const TNewTextItem* run) const;
  void MarkSelection(TCanvas& canvas);
  void ShowScrollBar(TCanvas& canvas);
  void BarScroll(int position);
  void AddStyleSheet(std::string_view sheet);
  bool OnBar(int x) const { return scrollBar_ && x > scrollBar_->Left(); }

  TStyleList styleList_;
  TLinePropertyList lineList_;
  TSelectedRecord selection_;
  TBMPSoftP document_;
  // The document as SetText made it, in the text budget; typing is the
  // person's own and is counted at the next SetText.
  TextLease held_;
  std::string currentStyleName_ = "STYLE_0";
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TCanvas* canvas_ = nullptr;
  bool focused_ = false;
  int caretX_ = 10;
  int caretY_ = 10;
  bool caretShown_ = false;
  TTimer caretTimer_;
  std::unique_ptr<TselfScrollBar> scrollBar_;
};

// Marks the area from `start` to `end` (the upper one first) on `canvas`
// by inverting it through blue: one line, or the first line to the right
// edge, the lines between whole and the last line from the left edge.
void DrawSelection(TPoint start, TPoint end, int width, TCanvas& canvas, int left, int startLineHeight,
                   int endLineHeight);

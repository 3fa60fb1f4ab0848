// TDOCViewer: routing of the mouse and the keys to the layers, and the
// strokes of the mouse recorder.
#include "base/messagenames.h"
#include "platform/cursor.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"
#include "viewer/scripting/pointerwork.h"

void TDOCViewer::PageMouseMove(TShiftState Shift, int X, int Y) {
  if (mouseDisabled_) return;
  const pointerwork::EventScope pointer;
  if (!pointer.Allowed()) return;
  RunScript([&] {
    if (parts_->Media.StrokeMove(X, Y)) return;
    CursorService& cursor = Current<CursorService>();
    savedCursor_ = cursor.Cursor();
    const TSimpleTextItem* hovered = parts_->Page.Content().HoveredRun();
    parts_->Page.MouseMove(Shift, X, Y, scrollY_);
    parts_->Page.Objects().MouseMove(Shift, X, Y + scrollY_);
    parts_->Forms.MouseMove(Shift, X, Y + scrollY_);
    // A link's hover look comes and goes with the mouse: the page repaints
    // when the run under the mouse changed, not only the cursor.
    if (cursor.Cursor() != savedCursor_ || parts_->Page.Content().HoveredRun() != hovered) Repaint();
  });
}

void TDOCViewer::PageMouseLeave() {
  const pointerwork::EventScope pointer;
  if (!pointer.Allowed()) return;
  RunScript([&] {
    const bool tipDown = parts_->Page.MouseLeave();
    // No page is under the pointer now: a link's hand left set would show
    // over every window of the program.
    Current<CursorService>().SetCursor(crDefault);
    Repaint();
    // Any tip goes, not only one of the page's links.
    if (!tipDown) CloseTip();
  });
}

void TDOCViewer::CloseTip() {
  std::string hint(messagenames::HintWord);
  SendToHost(hint);
}

void TDOCViewer::PageMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (mouseDisabled_) return;
  RunScript([&] {
    SetFocus();
    // A press ends the tip: the link it explains opens, or the user went on.
    CloseTip();
    if (parts_->Media.StrokePress(Button, X, Y)) return;
    if (!parts_->Page.Scene().MouseDown(Button, Shift, X, Y))
      parts_->Page.Content().MouseDown(Button, Shift, X, Y + scrollY_);
    parts_->Page.Objects().MouseDown(Button, Shift, X, Y + scrollY_);
    parts_->Page.Objects().Click();
    parts_->Forms.MouseDown(Button, Shift, X, Y + scrollY_);
    parts_->Forms.Click();
  });
}

void TDOCViewer::PageMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (mouseDisabled_) return;
  RunScript([&] {
    if (parts_->Media.StrokeRelease(Button)) return;
    if (!parts_->Page.Scene().MouseUp(Button, Shift, X, Y)) parts_->Page.TextMouseUp(Button, Shift, X, Y + scrollY_);
    parts_->Page.Objects().MouseUp(Button, Shift, X, Y + scrollY_);
    parts_->Forms.MouseUp(Button, Shift, X, Y + scrollY_);
  });
}

void TDOCViewer::PageClick() {
  if (mouseDisabled_) return;
  RunScript([&] { parts_->Page.Scene().Click(); });
}

void TDOCViewer::DblClick() {
  if (mouseDisabled_) return;
  RunScript([&] { parts_->Page.Scene().DblClick(); });
}

void TDOCViewer::PageKeyPress(char& Key) {
  RunScript([&] {
    parts_->Page.Objects().KeyPress(Key);
    parts_->Page.Scene().KeyPress(Key);
  });
}

void TDOCViewer::PageKeyUp(std::uint16_t& Key, TShiftState Shift) {
  RunScript([&] {
    parts_->Page.Objects().KeyUp(Key, Shift);
    parts_->Page.Scene().KeyUp(Key, Shift);
  });
}

void TDOCViewer::PageKeyDown(std::uint16_t& Key, TShiftState Shift) {
  RunScript([&] {
    parts_->Page.Objects().KeyDown(Key, Shift);
    parts_->Page.Scene().KeyDown(Key, Shift);
  });
}

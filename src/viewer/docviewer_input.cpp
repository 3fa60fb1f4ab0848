// TDOCViewer: routing of the mouse and the keys to the layers, and the
// strokes of the mouse recorder.
#include "base/messagenames.h"
#include "platform/canvas.h"
#include "platform/cursor.h"
#include "viewer/docviewer.h"

void TDOCViewer::PageMouseMove(TShiftState Shift, int X, int Y) {
  if (mouseDisabled_) return;
  RunScript([&] {
    if (media_.StrokeMove(X, Y)) return;
    CursorService& cursor = Current<CursorService>();
    savedCursor_ = cursor.Cursor();
    const TSimpleTextItem* hovered = page_.Content().HoveredRun();
    if (page_.Scene().MouseMove(Shift, X, Y)) page_.Content().ClearHover();
    else page_.Content().MouseMove(Shift, X, Y + scrollY_);
    page_.Objects().MouseMove(Shift, X, Y + scrollY_);
    forms_.MouseMove(Shift, X, Y + scrollY_);
    // A link's hover look comes and goes with the mouse: the page repaints
    // when the run under the mouse changed, not only the cursor.
    if (cursor.Cursor() != savedCursor_ || page_.Content().HoveredRun() != hovered) {
      Repaint();
      page_.Objects().Paint(Band(), Canvas());
    }
  });
}

void TDOCViewer::PageMouseLeave() {
  RunScript([&] {
    page_.Scene().MouseLeave();
    page_.Content().ClearHover();
    page_.Objects().MouseLeave();
    Repaint();
    page_.Objects().Paint(Band(), Canvas());
    CloseTip();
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
    if (media_.StrokePress(Button, X, Y)) return;
    if (!page_.Scene().MouseDown(Button, Shift, X, Y)) page_.Content().MouseDown(Button, Shift, X, Y + scrollY_);
    page_.Objects().MouseDown(Button, Shift, X, Y + scrollY_);
    page_.Objects().Click();
    forms_.MouseDown(Button, Shift, X, Y + scrollY_);
    forms_.Click();
  });
}

void TDOCViewer::PageMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (mouseDisabled_) return;
  RunScript([&] {
    if (media_.StrokeRelease(Button)) return;
    if (!page_.Scene().MouseUp(Button, Shift, X, Y)) page_.Content().MouseUp(Button, Shift, X, Y + scrollY_);
    page_.Objects().MouseUp(Button, Shift, X, Y + scrollY_);
    forms_.MouseUp(Button, Shift, X, Y + scrollY_);
  });
}

void TDOCViewer::PageClick() {
  if (mouseDisabled_) return;
  RunScript([&] { page_.Scene().Click(); });
}

void TDOCViewer::DblClick() {
  if (mouseDisabled_) return;
  RunScript([&] { page_.Scene().DblClick(); });
}

void TDOCViewer::PageKeyPress(char& Key) {
  RunScript([&] {
    page_.Objects().KeyPress(Key);
    page_.Scene().KeyPress(Key);
  });
}

void TDOCViewer::PageKeyUp(std::uint16_t& Key, TShiftState Shift) {
  RunScript([&] {
    page_.Objects().KeyUp(Key, Shift);
    page_.Scene().KeyUp(Key, Shift);
  });
}

void TDOCViewer::PageKeyDown(std::uint16_t& Key, TShiftState Shift) {
  RunScript([&] {
    page_.Objects().KeyDown(Key, Shift);
    page_.Scene().KeyDown(Key, Shift);
  });
}

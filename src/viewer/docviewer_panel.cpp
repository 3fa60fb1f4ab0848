// TDOCViewer: what a page's script reaches through the view's own controls
// - the items it added to the popup menu, the floating panel dragged with
// the mouse - and the focus rule of self-drawn text boxes.
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "platform/controls/image.h"
#include "platform/controls/panel.h"
#include "platform/controls/popupmenu.h"
#include "viewer/docviewer.h"

void TDOCViewer::HandleMenuClick(TMenuItem& Item) {
  if (script_.Defines("OnMenuClick")) PostRequest(messagenames::RunScript("OnMenuClick(%" + Item.Caption() + "%)"));
}

void TDOCViewer::PanelImageMouseDown(TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  panelDragging_ = true;
  panelGrabX_ = X;
  panelGrabY_ = Y;
  PanelImage->SetMouseCapture(true);
}

void TDOCViewer::PanelDragMove(TShiftState, int X, int Y) {
  if (!panelDragging_) return;
  // The picture moves with the panel, so the pointer keeps its grab point.
  FloatingPanel->SetBounds(FloatingPanel->Left() + X - panelGrabX_, FloatingPanel->Top() + Y - panelGrabY_,
                           FloatingPanel->Width(), FloatingPanel->Height());
}

void TDOCViewer::PanelMouseUp(TMouseButton, TShiftState, int, int) {
  if (!panelDragging_) return;
  panelDragging_ = false;
  PanelImage->SetMouseCapture(false);
  RunScriptCall("PanelUp(%" + IntToStr(FloatingPanel->Left() + panelGrabX_) + "_" +
                IntToStr(FloatingPanel->Top() + panelGrabY_) + "%)");
}

void TDOCViewer::EditFocusChanged(std::string& Name) { page_.KeepOneEditFocus(Name); }

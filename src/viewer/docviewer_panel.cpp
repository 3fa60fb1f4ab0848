// TDOCViewer: what a page's script reaches through the view's own controls
// - the items it added to the popup menu - and the focus rule of self-drawn
// text boxes.
#include "base/messagenames.h"
#include "platform/controls/popupmenu.h"
#include "viewer/docviewer.h"

void TDOCViewer::HandleMenuClick(TMenuItem& Item) {
  if (script_.Defines("OnMenuClick")) PostRequest(messagenames::RunScript("OnMenuClick(%" + Item.Caption() + "%)"));
}

void TDOCViewer::EditFocusChanged(std::string& Name) { page_.KeepOneEditFocus(Name); }

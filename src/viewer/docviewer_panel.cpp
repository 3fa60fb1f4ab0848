// TDOCViewer: what a page's script reaches through the view's own controls
// - the items it added to the popup menu, the host window's channel - and
// the focus rule of self-drawn text boxes.
#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/messagenames.h"
#include "base/textbytes.h"
#include "platform/controls/popupmenu.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"

// The view owns the item; a click on it queues the page's menu handler.
void TDOCViewer::AddMenuItem(const std::string& Caption) {
  TPopupMenu* menu = PopupMenu();
  if (!menu) return;
  if (menu->Count() >= limits::kMenuItems) {
    limits::Refuse("the items of a view's popup menu");
    return;
  }
  // Refused past the text budget, adding nothing.
  parts_->MenuCaptions.Resize(parts_->MenuCaptions.Bytes() + HeldBytes(Caption));
  TMenuItem& item = menu->Add(Caption);
  item.OnClick = [this, &item] { HandleMenuClick(item); };
}

bool TDOCViewer::SendToHost(std::string& Msg) {
  TSendMessage send = OnSendMessage;
  if (!send) return false;
  send(Msg);
  return true;
}

void TDOCViewer::HandleMenuClick(TMenuItem& Item) {
  if (parts_->Script.Defines("OnMenuClick"))
    PostRequest(messagenames::RunScript("OnMenuClick(%" + Item.Caption() + "%)"));
}

void TDOCViewer::EditFocusChanged(std::string& Name) { parts_->Page.KeepOneEditFocus(Name); }

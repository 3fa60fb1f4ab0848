// TBMPDOC: the focus of the text boxes inside, the board messages and the
// scripts' object methods (the page core places the flow's boards,
// self-drawn controls and GIF pictures).

#include "base/entities.h"
#include "base/gbk.h"
#include "base/sysutils.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "script/callarguments.h"
#include "viewer/scenenode.h"
#include "viewer/scriptcontrol.h"

namespace {

using commands::AfterItems;
using commands::Cleaned;
using commands::CleanedFully;
using commands::Item;

}  // namespace

void TBMPDOC::EditFocusChanged(std::string& Name) { page_.KeepOneEditFocus(Name); }

// Boards inside a document keep their messages to themselves: a record's
// move numbers and comments are no news for the reader, and a board's sound
// request gets no length, so that the board takes its default.
void TBMPDOC::BoardMessage(std::string& Msg) { Msg.clear(); }

// --- Object methods of the scripts ---

TVCLBoard* TBMPDOC::FindObject(const std::string& Name) {
  for (int i = 0; i < page_.Objects().Count(); ++i)
    if (gbk::equalsNoCase(page_.Objects().Items(i).Name, Name)) return &page_.Objects().Items(i);
  return nullptr;
}

SceneNode* TBMPDOC::FindNode(const std::string& Name) {
  for (int i = 0; i < page_.Scene().NodeCount(); ++i)
    if (gbk::equalsNoCase(page_.Scene().Nodes(i).Name(), Name)) return &page_.Scene().Nodes(i);
  return nullptr;
}

ScriptControl* TBMPDOC::ObjectControl(const std::string& Name) {
  TVCLBoard* entry = FindObject(Name);
  return entry ? dynamic_cast<ScriptControl*>(entry->Control()) : nullptr;
}

ScriptControl* TBMPDOC::NodeControl(const std::string& Name) {
  SceneNode* node = FindNode(Name);
  return node ? node->Control() : nullptr;
}

TXMLBoard* TBMPDOC::ObjectBoard(const std::string& Name) {
  TVCLBoard* entry = FindObject(Name);
  return entry ? dynamic_cast<TXMLBoard*>(entry->Board()) : nullptr;
}

void TBMPDOC::ObjectMethod(const std::string& Object, const std::string& Method, const std::string& Args) {
  if (Method == "LOADFROMFILE") {
    if (TXMLBoard* board = ObjectBoard(Object)) {
      std::unique_ptr<TMemoryStream> record = LoadMember(Trim(CleanedFully(Args)));
      if (record->Size() > 0) board->LoadFromStream(*record);
    }
  } else if (Method == "GOTOSTEP") {
    if (TXMLBoard* board = ObjectBoard(Object)) board->GotoStep(StrToInt(Trim(CleanedFully(Args))));
  } else if (Method == "AUTOPLAY") {
    if (TXMLBoard* board = ObjectBoard(Object)) board->ToggleAutoPlay();
  } else if (Method == "TOGGLENUMBER") {
    if (TXMLBoard* board = ObjectBoard(Object)) board->ToggleNumbers();
  } else if (Method == "CLEAR") {
    if (TXMLBoard* board = ObjectBoard(Object)) board->Clear();
  } else if (Method == "SETCAPTION") {
    const std::string text = Trim(CleanedFully(Args));
    if (ScriptControl* control = ObjectControl(Object)) control->SetText(text);
    if (ScriptControl* control = NodeControl(Object)) control->SetText(text);
  } else if (Method == "CHANGEVAR") {
    std::string variable = Item(Args, 0);
    std::erase(variable, '"');
    const std::string rest = AfterItems(Args, 1);
    const std::string value = rest.substr(0, gbk::find(rest, ','));
    if (ScriptControl* control = ObjectControl(Object)) control->SetScriptVar(variable, value);
    if (ScriptControl* control = NodeControl(Object)) control->SetScriptVar(variable, value);
  } else if (Method == "HIDE" || Method == "SHOW") {
    const bool visible = Method == "SHOW";
    if (TVCLBoard* entry = FindObject(Object)) {
      if (SelfDrawnControl* control = entry->Control()) control->SetVisible(visible);
      else if (auto* board = dynamic_cast<TXMLBoard*>(entry->Board())) board->SetVisible(visible);
    }
    if (ScriptControl* control = NodeControl(Object)) control->SetVisible(visible);
    // Queued behind what waits, so that no call is lost to the repaint.
    PostRequest("paint");
  } else if (Method == "RUNMETHOD") {
    const std::string call = DecodeQuotEntity(Trim(Cleaned(Args)));
    if (ScriptControl* control = ObjectControl(Object)) control->RunScriptCall(call);
    if (ScriptControl* control = NodeControl(Object)) control->RunScriptCall(call);
  }
  // "CHANGECAPTION", "LOADFROMSTREAM", "CHANGEMSG" and other words do
  // nothing.
}

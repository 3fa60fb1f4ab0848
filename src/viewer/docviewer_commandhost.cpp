// TDOCViewer: what the page's script commands ask of the view through
// their roles (commandroles.h), answered from the page, its
// requests, its script, the floating panel, the shelf popup and the media.
#include "viewer/docviewer.h"

#include <vector>

#include "viewer/docviewerparts.h"
#include "viewer/objects/pagenames.h"
#include "viewer/objects/scenenode.h"

bool TDOCViewer::HasObjects() const { return parts_->Page.Objects().Count() > 0; }

std::vector<TVCLBoard*> TDOCViewer::ObjectsNamed(std::string_view Name) { return parts_->Page.ObjectsNamed(Name); }

SceneNode* TDOCViewer::NodeNamed(std::string_view Name) { return parts_->Page.FirstNode(Name); }

PageBoard* TDOCViewer::FormBoardNamed(std::string_view Name) {
  const auto& inputs = parts_->Forms.BoardInputs;
  auto inputAt = [&inputs](std::size_t i) { return i < inputs.size() ? inputs[i].get() : nullptr; };
  PageBoard* board = nullptr;
  VisitNamed(inputAt, &TFormBoardInput::Name, Name, [&](TFormBoardInput& input) {
    board = input.Board.get();
    return false;
  });
  return board;
}

void TDOCViewer::SetObjectsVisible(const std::string& Names, bool Visible) {
  if (Visible) parts_->Page.Objects().ShowItems(Names);
  else parts_->Page.Objects().HideItems(Names);
}

void TDOCViewer::SetFormInputValue(const std::string& Name, const std::string& Value) {
  parts_->Forms.SetInputValue(Name, Value);
}

void TDOCViewer::SetToolGroupPanel(const std::string& Definition) {
  parts_->Page.Scene().SetToolGroupPanel(Definition);
}

bool TDOCViewer::HasText() const { return parts_->Page.Content().Count() > 0; }

int TDOCViewer::FindIdRange(const std::string& Id, int& Height) {
  return parts_->Page.Content().FindIdRange(Id, Height);
}

void TDOCViewer::SetArbiFont(const std::string& Name, bool On) { parts_->Page.Content().SetArbiFont(Name, On); }

bool TDOCViewer::RequestsWaiting() const { return parts_->Requests.WaitingCount() != 0; }

void TDOCViewer::SetFollowUp(const std::string& Request) { parts_->Requests.SetFollowUp(Request); }

void TDOCViewer::SetPriorityRequest(const std::string& Request) { parts_->Requests.SetPriority(Request); }

bool TDOCViewer::DefinesRoutine(const std::string& Name) const { return parts_->Script.Defines(Name); }

std::string TDOCViewer::CallRoutine(const std::string& Name, const std::string& Args) {
  return parts_->Script.CallRoutineIfDefined(Name, Args);
}

void TDOCViewer::SetScriptVariable(const std::string& Name, const std::string& Value) {
  parts_->Script.Program().SetVar(Name, Value);
}

void TDOCViewer::Echo(std::string_view Text) { parts_->Script.Echo(Text); }

void TDOCViewer::SetPanelEdge(PanelEdge Edge, int Value) {
  switch (Edge) {
    case PanelEdge::Left: parts_->Panel.SetLeft(Value); break;
    case PanelEdge::Top: parts_->Panel.SetTop(Value); break;
    case PanelEdge::Width: parts_->Panel.SetWidth(Value); break;
    case PanelEdge::Height: parts_->Panel.SetHeight(Value); break;
  }
}

void TDOCViewer::SetPanelVisible(bool Visible) { parts_->Panel.SetVisible(Visible); }

void TDOCViewer::ShowPanelPicture(const TBitmap& Picture) { parts_->Panel.ShowPicture(Picture); }

void TDOCViewer::DrawPanelPicture(const TBitmap& Picture) { parts_->Panel.DrawPicture(Picture); }

void TDOCViewer::ChooseShelfForBook(const std::string& Record, int ID) { parts_->Shelves.ChooseForBook(Record, ID); }

void TDOCViewer::ChooseShelfForBooks(const std::string& IDs, int FirstID) {
  parts_->Shelves.ChooseForBooks(IDs, FirstID);
}

void TDOCViewer::MoveBookToShelf(const std::string& Record, const std::string& Shelf) {
  parts_->Shelves.MoveBook(Record, Shelf);
}

void TDOCViewer::PlaySound(const std::string& Sound) { parts_->Media.PlaySound(Sound, parts_->SoundDelay); }

void TDOCViewer::PlaySoundThenRun(const std::string& Sound, const std::string& Call) {
  // The rights go with the call that waits: a request that leaves no call
  // of its own waiting keeps the rights of the one that still waits.
  if (parts_->Media.PlaySoundThenRun(Sound, Call, parts_->SoundDelay)) soundCallRights_ = Rights();
}

ViewMedia& TDOCViewer::Media() { return parts_->Media; }

TPostBody& TDOCViewer::ScriptPost() { return parts_->PostBody; }

TTimerList* TDOCViewer::Timers() { return parts_->Timers.get(); }

TStringListList* TDOCViewer::StringLists() { return parts_->StringLists.get(); }

TTreateMessage* TDOCViewer::GameServer() { return parts_->GameServer.get(); }

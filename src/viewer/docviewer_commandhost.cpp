// TDOCViewer: what the page's script commands ask of the view through
// their roles (commandroles.h), answered from the page, its
// requests, its script, the floating panel, the shelf popup and the media.
#include "viewer/docviewer.h"

#include <vector>

#include "base/gbk.h"
#include "viewer/scenenode.h"

bool TDOCViewer::HasObjects() const { return page_.Objects().Count() > 0; }

std::vector<TVCLBoard*> TDOCViewer::ObjectsNamed(std::string_view Name) {
  std::vector<TVCLBoard*> named;
  TVCLObject& objects = page_.Objects();
  for (int i = 0; i < objects.Count(); ++i)
    if (gbk::equalsNoCase(objects.Items(i).Name, Name)) named.push_back(&objects.Items(i));
  return named;
}

SceneNode* TDOCViewer::NodeNamed(std::string_view Name) {
  PageScene& scene = page_.Scene();
  for (int i = 0; i < scene.NodeCount(); ++i)
    if (gbk::equalsNoCase(scene.Nodes(i).Name(), Name)) return &scene.Nodes(i);
  return nullptr;
}

PageBoard* TDOCViewer::FormBoardNamed(std::string_view Name) {
  for (const auto& input : forms_.BoardInputs)
    if (gbk::equalsNoCase(input->Name, Name)) return input->Board.get();
  return nullptr;
}

void TDOCViewer::SetObjectsVisible(const std::string& Names, bool Visible) {
  if (Visible) page_.Objects().ShowItems(Names);
  else page_.Objects().HideItems(Names);
}

void TDOCViewer::SetFormInputValue(const std::string& Name, const std::string& Value) {
  forms_.SetInputValue(Name, Value);
}

void TDOCViewer::SetToolGroupPanel(const std::string& Definition) { page_.Scene().SetToolGroupPanel(Definition); }

bool TDOCViewer::HasText() const { return page_.Content().Count() > 0; }

int TDOCViewer::FindIdRange(const std::string& Id, int& Height) { return page_.Content().FindIdRange(Id, Height); }

void TDOCViewer::SetArbiFont(const std::string& Name, bool On) { page_.Content().SetArbiFont(Name, On); }

bool TDOCViewer::RequestsWaiting() const { return !requests_.Waiting().empty(); }

void TDOCViewer::SetFollowUp(const std::string& Request) { requests_.SetFollowUp(Request); }

void TDOCViewer::SetPriorityRequest(const std::string& Request) { requests_.SetPriority(Request); }

bool TDOCViewer::DefinesRoutine(const std::string& Name) const { return script_.Defines(Name); }

std::string TDOCViewer::CallRoutine(const std::string& Name, const std::string& Args) {
  return script_.CallRoutineIfDefined(Name, Args);
}

void TDOCViewer::SetScriptVariable(const std::string& Name, const std::string& Value) {
  script_.Program().SetVar(Name, Value);
}

void TDOCViewer::Echo(std::string_view Text) { script_.Echo(Text); }

void TDOCViewer::SetPanelEdge(PanelEdge Edge, int Value) {
  switch (Edge) {
    case PanelEdge::Left: panel_.SetLeft(Value); break;
    case PanelEdge::Top: panel_.SetTop(Value); break;
    case PanelEdge::Width: panel_.SetWidth(Value); break;
    case PanelEdge::Height: panel_.SetHeight(Value); break;
  }
}

void TDOCViewer::SetPanelVisible(bool Visible) { panel_.SetVisible(Visible); }

void TDOCViewer::ShowPanelPicture(const TBitmap& Picture) { panel_.ShowPicture(Picture); }

void TDOCViewer::DrawPanelPicture(const TBitmap& Picture) { panel_.DrawPicture(Picture); }

void TDOCViewer::ChooseShelfForBook(const std::string& Record, int ID) { shelves_.ChooseForBook(Record, ID); }

void TDOCViewer::ChooseShelfForBooks(const std::string& IDs, int FirstID) { shelves_.ChooseForBooks(IDs, FirstID); }

void TDOCViewer::MoveBookToShelf(const std::string& Record, const std::string& Shelf) {
  shelves_.MoveBook(Record, Shelf);
}

void TDOCViewer::PlaySound(const std::string& Sound) { media_.PlaySound(Sound, soundDelay_); }

void TDOCViewer::PlaySoundThenRun(const std::string& Sound, const std::string& Call) {
  media_.PlaySoundThenRun(Sound, Call, soundDelay_);
}

#include "viewer/page/pagecore.h"

#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/layout/simpletextitem.h"
#include "platform/cursor.h"
#include "viewer/objects/objectfactory.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/pagenames.h"
#include "viewer/objects/pageobjecthost.h"
#include "viewer/objects/scenenode.h"
#include "viewer/page/editfocus.h"
#include "viewer/page/viewerparts.h"

namespace {

// Unnamed objects are named after their kind.
std::string objectPrefix(std::uint8_t kind) {
  switch (kind) {
    case okGifImage: return "VCL_GIFIMAGE_";
    case okMemo: return "VCL_MEMO_";
    case okEdit:
    case okPasswordEdit: return "VCL_EDIT_";
    case okGrid: return "VCL_GRID_";
    default: return "VCL";
  }
}

}  // namespace

PageCore::PageCore(PageObjectHost& Host, std::initializer_list<std::uint8_t> Kinds)
    : host_(Host), scene_(Current<ViewerParts>().MakeScene()) {
  for (std::uint8_t kind : Kinds) allowed_.set(kind);
}

void PageCore::Wire(Events HostEvents) {
  PageObjectHost& host = host_;
  auto image = [&host](TBitmap& bitmap, const std::string& name) { host.ProvideImage(bitmap, name); };
  content_.OnGetImage = image;
  content_.OnPageBlock = std::move(HostEvents.OnPageBlock);
  content_.OnLink = [&host](std::string& msg) { host.ObjectMessage(msg); };
  if (HostEvents.OnCreateObject) {
    content_.OnCreateObject = std::move(HostEvents.OnCreateObject);
  } else {
    content_.OnCreateObject = [this](const std::string& attributes, std::string& name, int x, int y, int w, int h,
                                     std::uint8_t kind, const std::string& source) {
      PlaceObject(attributes, name, x, y, w, h, kind, source);
    };
  }
  content_.OnObjectPlaced = [this, placed = std::move(HostEvents.OnPlaced)](std::string& text) {
    std::optional<Placement> place = ObjectPlaced(text);
    if (place && placed) placed(*place);
  };

  scene_->OnGetImage = image;
  scene_->OnEventMessage = std::move(HostEvents.OnSceneMessage);
  scene_->OnEditFocus = [&host](std::string& name) { host.EditFocusChanged(name); };
  scene_->OnLoadResource = [&host](const std::string& name, TMemoryStream& stream) {
    return host.LoadResource(name, stream);
  };
  scene_->OnLoadScriptStream = [&host](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                       std::uint8_t mode) { host.LoadScriptStream(name, stream, mode); };
  // The edits and memos a scene borrows stay with the view, which frees
  // them when it closes: every scene the view shows borrows the one of each
  // kind, rather than a new one for each of its nodes at every page. A menu
  // is filled by whoever asked for it, and is its own.
  scene_->OnCreateControl = [this](int kind, TComponent*& control) {
    if (kind == PageScene::ControlPopupMenu) {
      control = ObjectFactory(host_, objects_).MakeSceneControl(kind);
      return;
    }
    TWeakRef<TComponent>& lent = lentControls_[kind];
    if (!lent) lent = ObjectFactory(host_, objects_).MakeSceneControl(kind);
    control = lent.Get();
  };
}

void PageCore::PlaceObject(const std::string& Attributes, std::string& Name, int X, int Y, int Width, int Height,
                           std::uint8_t Kind, const std::string& Source) {
  if (!Allows(Kind)) return;
  if (Name.empty()) Name = objectPrefix(Kind) + IntToStr(objectCounter_++);
  if (objects_.HasItem(Name)) {
    objects_.MoveItem(Name, X, Y, Width, Height);
    return;
  }
  try {
    ObjectFactory(host_, objects_).MakeObject(Attributes, Name, X, Y, Width, Height, Kind, Source);
  } catch (const std::exception&) {
    // An object whose attributes cannot be read is not made.
  }
}

std::optional<PageCore::Placement> PageCore::ObjectPlaced(const std::string& Text) {
  try {
    std::string rest = Text;
    Placement placed;
    placed.Name = CutItem(rest, ';');
    placed.X = StrToInt(CutItem(rest, ';'));
    placed.Y = StrToInt(CutItem(rest, ';'));
    objects_.MoveItem(placed.Name, placed.X, placed.Y, -1, -1);
    return placed;
  } catch (const std::exception&) {
    // A place that cannot be read moves nothing.
    return std::nullopt;
  }
}

bool PageCore::LinkTipUp() const {
  const TSimpleTextItem* hovered = content_.HoveredRun();
  return hovered && !hovered->Hint.empty();
}

void PageCore::SendNoTip() {
  std::string noTip(messagenames::HintWord);
  host_.ObjectMessage(noTip);
}

bool PageCore::MouseMove(TShiftState Shift, int X, int Y, int ScrollOffset) {
  // Only a link that the text finds under the pointer keeps its hover look;
  // cleared before the scene runs what the move asks of it.
  const bool tipUp = LinkTipUp();
  content_.ClearHover();
  if (scene_->MouseMove(Shift, X, Y)) {
    // The text gets no move to take the tip of the link left behind down;
    // last, because the host's answer may free the host.
    if (tipUp) SendNoTip();
    return true;
  }
  Y += ScrollOffset;
  if (!objects_.BoardOver(X, Y)) {
    content_.MouseMove(Shift, X, Y);
    return false;
  }
  // Over a board no link shows its hand or its tip. The tip goes down as
  // the text's own moves over nothing take it down; last, because the
  // host's answer may free the host.
  Current<CursorService>().SetCursor(crDefault);
  SendNoTip();
  return false;
}

bool PageCore::MouseLeave() {
  const bool tipUp = LinkTipUp();
  scene_->MouseLeave();
  content_.ClearHover();
  objects_.MouseLeave();
  if (!tipUp) return false;
  // Last, because the host's answer may free the host.
  SendNoTip();
  return true;
}

void PageCore::TextMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!objects_.BoardOver(X, Y)) content_.MouseUp(Button, Shift, X, Y);
}

bool PageCore::MouseWheel(int WheelDelta, int X, int Y, int ScrollOffset) {
  return scene_->MouseWheel(WheelDelta, X, Y) || objects_.MouseWheel(WheelDelta, X, Y + ScrollOffset);
}

void PageCore::KeepOneEditFocus(std::string_view Focused) { ::KeepOneEditFocus(objects_, scene_.get(), Focused); }

TVCLBoard* PageCore::FirstObject(std::string_view Name) {
  TVCLBoard* first = nullptr;
  VisitNamed(objects_.Walk(), &TVCLBoard::Name, Name, [&](TVCLBoard& entry) {
    first = &entry;
    return false;
  });
  return first;
}

std::vector<TVCLBoard*> PageCore::ObjectsNamed(std::string_view Name) {
  std::vector<TVCLBoard*> named;
  VisitNamed(objects_.Walk(), &TVCLBoard::Name, Name, [&](TVCLBoard& entry) {
    named.push_back(&entry);
    return true;
  });
  return named;
}

SceneNode* PageCore::FirstNode(std::string_view Name) {
  SceneNode* first = nullptr;
  VisitNamed(scene_->NodeAt(), &SceneNode::Name, Name, [&](SceneNode& node) {
    first = &node;
    return false;
  });
  return first;
}

/*
 * Gives a scene node its behaviour apart from painting: reading its tag, looking up attributes,
 * handing the host canvas to whichever object it holds, hit testing its box and answering the
 * SceneNode queries. ParseTag has to run before the attribute readers see anything, since with no
 * Attributes list every GetAttr returns empty. SetCanvas and the destructor visit the same five
 * canvas users; the GIF picture takes no canvas here and is only stopped.
 */
#include "pageobjects/scene/scenenodenew.h"

#include "base/entities.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/scene/scenereader.h"
#include "pageobjects/scene/scenevalues.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/bookcontainer.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/gifimage.h"

TSceneNodeNew::TSceneNodeNew() = default;

TSceneNodeNew::~TSceneNodeNew() {
  // The objects let go of the host canvas before they go.
  if (BookShelf) BookShelf->SetCanvas(nullptr);
  if (ToolGroups) ToolGroups->SetCanvas(nullptr);
  if (ButtonStrip) ButtonStrip->SetCanvas(nullptr);
  if (SvgShape) SvgShape->Shape().SetCanvas(nullptr);
  if (SelfControl) SelfControl->SetCanvas(nullptr);
  if (GifPicture) GifPicture->StopAnimation();
}

bool TSceneNodeNew::HasObject() const {
  return BookShelf || ToolGroups || ButtonStrip || SvgShape || SelfControl || GifPicture;
}

void TSceneNodeNew::ParseTag(std::string_view Text) {
  TSceneTag tag = ReadSceneTag(Text);
  Kind = std::move(tag.Kind);
  Attributes = std::move(tag.Attributes);
  Content = std::move(tag.Content);
}

std::string TSceneNodeNew::GetAttr(std::string_view Name) const {
  return Attributes ? Attributes->GetValue(Name) : std::string();
}

// An attribute given an empty value therefore counts as absent.
bool TSceneNodeNew::HasAttr(std::string_view Name) const { return !GetAttr(Name).empty(); }

std::string TSceneNodeNew::TextStyle(bool Hovered) const {
  // With Hovered set and a hover attribute the hover style is used; with Hovered set but no hover
  // attribute, or with Hovered clear, the style attribute is.
  return GetAttr(Hovered && HasAttr("hover") ? "hover" : "style");
}

std::optional<int> TSceneNodeNew::ControlFontSize() const {
  if (!HasAttr("font-size")) return std::nullopt;
  // SceneInt clamps the value into the scene number range.
  return SceneInt(GetAttr("font-size"));
}

std::string TSceneNodeNew::ParamStr() const { return DecodeSemicolon(DecodeQuotEntity(GetAttr("ParamStr"))); }

void TSceneNodeNew::SetCanvas(TCanvas* NewCanvas) {
  Canvas = NewCanvas;
  if (BookShelf) BookShelf->SetCanvas(NewCanvas);
  if (ToolGroups) ToolGroups->SetCanvas(NewCanvas);
  if (ButtonStrip) ButtonStrip->SetCanvas(NewCanvas);
  if (SvgShape) SvgShape->Shape().SetCanvas(NewCanvas);
  if (SelfControl) SelfControl->SetCanvas(NewCanvas);
}

bool TSceneNodeNew::Contains(int X, int Y) const {
  // With Left 10 and Width 20, X from 10 to 30 hits, 21 columns; an open Width of -1 leaves no X
  // that hits.
  if (Left == -1 || Top == -1) return false;
  return Left <= X && X <= Left + Width && Top <= Y && Y <= Top + Height;
}

// Empty when no object was built, even though SubKind may be set.
std::string_view TSceneNodeNew::ObjectType() const { return HasObject() ? std::string_view(SubKind) : ""; }

ScriptControl* TSceneNodeNew::Control() { return SelfControl.get(); }

ScriptShape* TSceneNodeNew::Shape() { return SvgShape.get(); }

// TNewSceneDOCNew: the box of each scene node: its own values, its text or
// picture size, the bands that aligned nodes take at the view's edges, and
// its place across the view.
#include <algorithm>

#include "base/gbk.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "markup/styles/styletexts.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/scene/newscenedocnew.h"
#include "pageobjects/scene/scenebox.h"
#include "pageobjects/scene/scenevalues.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/bookcontainer.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/bitmap.h"
#include "platform/gifimage.h"

namespace {

// left and top: a "%" is dropped and the number taken as pixels.
int readPlace(const TSceneNodeNew& node, std::string_view name) {
  std::string value = node.GetAttr(name);
  if (value.empty()) return -1;
  if (std::size_t percent = value.find('%'); percent != std::string::npos) value.erase(percent, 1);
  return SceneInt(value);
}

// width and height: "n%" is that part of the view's size.
int readSize(const TSceneNodeNew& node, std::string_view name, int viewSize) {
  std::string value = node.GetAttr(name);
  if (value.empty()) return -1;
  std::size_t percent = value.find('%');
  if (percent == std::string::npos) return SceneInt(value);
  value.erase(percent, 1);
  return static_cast<int>(static_cast<long long>(SceneInt(value)) * viewSize / 100);
}

bool isGifName(std::string_view name) { return name.size() >= 4 && gbk::upper(name.substr(name.size() - 4)) == ".GIF"; }

// Counters never run past what an int holds, however many nodes a page has.
void grow(int& counter, int by) {
  counter = static_cast<int>(std::clamp<long long>(static_cast<long long>(counter) + by, -1000000000, 1000000000));
}

}  // namespace

void TNewSceneDOCNew::NodeBox(TSceneNodeNew& Node, int& L, int& T, int& W, int& H) {
  L = readPlace(Node, "left");
  T = readPlace(Node, "top");
  W = readSize(Node, "width", ViewWidth);
  H = readSize(Node, "height", ViewHeight);
  if (L != -1 && T != -1 && W != -1 && H != -1) return;
  if (Node.Kind == "TEXT") {
    MeasureStyledText(Node.Content, Node.GetAttr("style"), W, H);
    if (L != -1 && T != -1) return;
  }
  if (Node.Kind == "IMAGE") {
    if (W == -1 || H == -1) {
      TBitmap picture;
      if (OnGetImage && Node.HasAttr("src")) OnGetImage(picture, Node.GetAttr("src"));
      if (W == -1) W = picture.Width();
      if (H == -1) H = picture.Height();
    }
    if (L != -1 && T != -1) return;
  }
  const std::string align = Node.GetAttr("align");
  if (align == "CLIENT") {
    L = UsedLeft + 1;
    T = UsedTop + 1;
    W = ViewWidth - UsedLeft - UsedRight - 1;
    H = ViewHeight - UsedTop - UsedBottom - 1;
    return;
  }
  if (align == "LEFT") {
    L = UsedLeft;
    T = 0;
    grow(UsedLeft, W);
    H = ViewHeight - UsedTop - UsedBottom;
    return;
  }
  if (align == "TOP") {
    L = UsedLeft;
    T = UsedTop;
    grow(UsedTop, H);
    W = ViewWidth - UsedLeft - UsedRight;
    return;
  }
  if (align == "RIGHT") {
    L = ViewWidth - UsedRight - W;
    T = UsedTop == 0 ? 1 : UsedTop;
    grow(UsedRight, W);
    H = ViewHeight - UsedTop - UsedBottom;
    if (H == ViewHeight) H = ViewHeight - 2;
    return;
  }
  if (align == "BOTTOM") {
    L = 0;
    T = ViewHeight - UsedBottom - H;
    W = ViewWidth - UsedLeft - UsedRight;
    grow(UsedBottom, H);
    return;
  }
  const std::string halign = Node.GetAttr("halign");
  if (halign == "LEFT") L = 0;
  else if (halign == "RIGHT") L = ViewWidth - W;
  else if (halign == "CENTER") L = (ViewWidth - W) / 2;
  if (L != -1 && T != -1 && W != -1 && H != -1) return;
  const std::string valign = Node.GetAttr("valign");
  if (valign == "TOP") T = 0;
  else if (valign == "BOTTOM") T = ViewHeight - H;
  else if (valign == "CENTER") T = (ViewHeight - H) / 2;
}

void TNewSceneDOCNew::MakeGifPicture(TSceneNodeNew& Node) {
  const std::string src = Node.GetAttr("src");
  if (Node.Kind != "IMAGE" || Node.SubKind == "GIFIMAGE" || !isGifName(src)) return;
  Node.GifPicture = std::make_unique<TGIFImage>();
  Node.SubKind = "GIFIMAGE";
  Node.Src = src;
  ReadGifMember(Node);
}

void TNewSceneDOCNew::ReadGifMember(TSceneNodeNew& Node) {
  std::unique_ptr<TMemoryStream> bytes = LoadMember(Node.Src);
  if (bytes->Size() == 0) return;
  try {
    Node.GifPicture->LoadFromStream(*bytes);
  } catch (const EInvalidGraphic&) {
    // a damaged member leaves the picture as it was: empty when new
  }
}

void TNewSceneDOCNew::PlaceNode(TSceneNodeNew& Node) {
  int l = -1, t = -1, w = -1, h = -1;
  NodeBox(Node, l, t, w, h);
  Node.Left = l;
  Node.Top = t;
  Node.Width = w;
  Node.Height = h;
  MakeGifPicture(Node);
  if (Node.BookShelf) GiveBox(*Node.BookShelf, Node);
  if (Node.ToolGroups) GiveBox(*Node.ToolGroups, Node);
  if (Node.ButtonStrip) GiveBox(*Node.ButtonStrip, Node);
  if (Node.SvgShape) GiveBox(Node.SvgShape->Shape(), Node);
  if (Node.SelfControl) GiveBox(*Node.SelfControl, Node);
}

void TNewSceneDOCNew::Layout() {
  UsedLeft = UsedTop = UsedRight = UsedBottom = 0;
  for (auto& node : nodes_) {
    try {
      PlaceNode(*node);
    } catch (const EConvertError&) {
      // The load reported the value; the node keeps its box.
    } catch (const EOutOfResources&) {
      // A widget too large to draw keeps its old size.
    }
  }
}

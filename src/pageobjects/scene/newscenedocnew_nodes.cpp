// TNewSceneDOCNew: how each widget kind of scene element becomes its node's
// object. An object is built whole before the node takes it: when a value
// cannot be read, the half-built object is freed and the node stays without
// one.
#include "base/gbk.h"
#include "base/streams.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/scene/newscenedocnew.h"
#include "pageobjects/scene/scenebox.h"
#include "pageobjects/scene/scenecontrol.h"
#include "pageobjects/scene/scenevalues.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/bookcontainer.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/controls/edit.h"
#include "platform/controls/popupmenu.h"

void TNewSceneDOCNew::MakeBookShelf(TSceneNodeNew& Node) {
  auto shelf = std::make_unique<TBookContainer>();
  // The node's box is computed before the shelf exists, then handed to it. Layout later calls
  // GiveBox again through PlaceNode once the node owns the shelf.
  PlaceNode(Node);
  GiveBox(*shelf, Node);
  // Shelf messages go through MessageHandler, with its "?" rewrite and CHANGEMSG handling.
  shelf->OnMessage = [this](std::string& msg) { MessageHandler(msg); };
  if (canvas_) shelf->SetCanvas(canvas_);
  shelf->OnGetImage = [this](const std::string& name, std::unique_ptr<TBitmap>& bitmap) {
    bitmap = RequestBitmap(name);
  };
  // The host lends the rename edit; the menus run the shelf's own commands
  // and go with it.
  if (OnCreateControl) {
    TComponent* control = nullptr;
    OnCreateControl(ControlEdit, control);
    // The host may supply any component; one that is not a TEdit leaves the shelf without a rename
    // edit.
    if (auto* edit = dynamic_cast<TEdit*>(control)) shelf->SetEditControl(edit);
  }
  shelf->SetShelfMenu(std::make_unique<TPopupMenu>());
  shelf->SetBookMenu(std::make_unique<TPopupMenu>());
  if (std::string folder = Node.GetAttr("folderbmp"); !folder.empty()) shelf->FolderPicture = folder;
  // Only the file name counts, inside the install folder's system folder.
  shelf->SetFileName(Node.GetAttr("file"));
  // The node takes the shelf only after every step above has succeeded, so a throw frees it with
  // the unique_ptr.
  Node.BookShelf = std::move(shelf);
  Node.SubKind = "BKM";
}

void TNewSceneDOCNew::MakeToolGroups(TSceneNodeNew& Node) {
  auto groups = std::make_unique<TVerticalListContainer>();
  PlaceNode(Node);
  GiveBox(*groups, Node);
  groups->OnImageRequest = [this](TBitmap& bitmap, const std::string& name) { ForwardGetImage(bitmap, name); };
  if (canvas_) groups->SetCanvas(canvas_);
  // The color applies only when the attribute is present, and so do the fill definitions and items
  // that follow.
  if (std::string color = Node.GetAttr("bgcolor"); !color.empty()) groups->SetColor(SceneColorAllHashes(color));
  if (std::string fill = Node.GetAttr("fillDefs"); !fill.empty()) groups->SetFillDefs(fill);
  if (std::string items = Node.GetAttr("items"); !items.empty()) groups->LoadSpec(items);
  groups->OnSendOut = [this](std::string& msg) { MessageHandler(msg); };
  Node.ToolGroups = std::move(groups);
  Node.SubKind = "TGROUP";
}

void TNewSceneDOCNew::MakeButtonStrip(TSceneNodeNew& Node) {
  auto strip = std::make_unique<TButtonContainer>();
  // showtype is cut to a byte, so 258 becomes 2.
  if (Node.HasAttr("showtype")) strip->SetLayoutMode(static_cast<std::uint8_t>(SceneInt(Node.GetAttr("showtype"))));
  if (Node.HasAttr("space")) strip->SetGap(SceneInt(Node.GetAttr("space")));
  if (Node.HasAttr("spliterindex")) strip->SetSplitIndex(SceneInt(Node.GetAttr("spliterindex")));
  if (std::string color = Node.GetAttr("bgcolor"); !color.empty()) strip->SetColor(SceneColorAllHashes(color));
  if (std::string fill = Node.GetAttr("fillDefs"); !fill.empty()) strip->SetFillDefs(fill);
  // The layout mode, gap, split index and colors are set before the strip receives its box.
  PlaceNode(Node);
  GiveBox(*strip, Node);
  strip->OnImageRequest = [this](const std::string& name) { return RequestBitmap(name); };
  if (std::string buttons = Node.GetAttr("buttons"); !buttons.empty()) strip->LoadButtons(buttons);
  if (canvas_) strip->SetCanvas(canvas_);
  strip->SetOnSendOut([this](std::string& msg) { MessageHandler(msg); });
  Node.ButtonStrip = std::move(strip);
  Node.SubKind = "BGROUP";
}

void TNewSceneDOCNew::MakeShape(TSceneNodeNew& Node) {
  auto made = std::make_unique<TVGShap>();
  TVGShap& shape = *made;
  shape.OnImageRequest = [this](TBitmap& bitmap, const std::string& name) { ForwardGetImage(bitmap, name); };
  shape.OnSendOut = [this](std::string& msg) { MessageHandler(msg); };
  shape.OnLoadStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t mode) {
    if (OnLoadScriptStream) OnLoadScriptStream(name, stream, mode);
  };
  // The shape is shown by default. A visible attribute of "yes" in any case shows it; any other
  // value, such as "1", hides it.
  shape.SetVisible(true);
  PlaceNode(Node);
  GiveBox(shape, Node);
  if (canvas_) shape.SetCanvas(canvas_);
  if (Node.HasAttr("visible")) {
    const bool shown = gbk::upper(Node.GetAttr("visible")) == "YES";
    Node.Visible = shown;
    shape.SetVisible(shown);
  }
  Node.SetName(Node.GetAttr("name"));
  shape.Name = Node.Name();
  shape.SetParamStr(Node.ParamStr());
  shape.OnClickHandler = Node.GetAttr("onclick");
  shape.OnMouseMoveHandler = Node.GetAttr("onmousemove");
  shape.OnMouseDownHandler = Node.GetAttr("onmousedown");
  shape.OnMouseUpHandler = Node.GetAttr("onmouseup");
  shape.OnKeyPressHandler = Node.GetAttr("onkeypress");
  shape.OnKeyDownHandler = Node.GetAttr("onkeydown");
  PageRights source = PageRights::None();
  // The src member is read together with where it came from, and those rights go to the shape with
  // the text. An empty member leaves the shape without content.
  std::unique_ptr<TMemoryStream> text = LoadMember(Node.GetAttr("src"), &source);
  if (text->Size() > 0) shape.LoadFromStream(*text, source);
  // The ShapeObject takes ownership of the built shape only at the end.
  Node.SvgShape = std::make_unique<ShapeObject>(std::move(made));
  Node.SubKind = "SELFSVG";
}

void TNewSceneDOCNew::MakeSelfControl(TSceneNodeNew& Node) {
  SceneControlSettings settings;
  // The control's first box is copied from the node after placement; later layouts reach it
  // through GiveBox.
  PlaceNode(Node);
  settings.Left = Node.Left;
  settings.Top = Node.Top;
  settings.Width = Node.Width;
  settings.Height = Node.Height;
  settings.Canvas = canvas_;
  settings.OnImageRequest = [this](TBitmap& bitmap, const std::string& name) { ForwardGetImage(bitmap, name); };
  settings.OnSendOut = [this](std::string& msg) { MessageHandler(msg); };
  settings.OnEditFocus = [this](std::string& name) {
    // OnEditFocus is read when the focus arrives, so a hook set after the load is still used.
    if (auto focus = OnEditFocus) focus(name);
  };
  settings.OnLoadScriptStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                       std::uint8_t mode) {
    if (OnLoadScriptStream) OnLoadScriptStream(name, stream, mode);
  };
  if (std::string color = Node.GetAttr("bgcolor"); !color.empty()) settings.BackColor = SceneColorAllHashes(color);
  if (std::string color = Node.GetAttr("line-color"); !color.empty()) settings.LineColor = SceneColorAllHashes(color);
  if (std::string color = Node.GetAttr("font-color"); !color.empty()) settings.FontColor = SceneColorAllHashes(color);
  settings.FontSize = Node.ControlFontSize();
  settings.FontName = Node.GetAttr("font-name");
  Node.SetName(Node.GetAttr("name"));
  settings.Name = Node.Name();
  settings.ParamStr = Node.ParamStr();
  settings.OnClick = Node.GetAttr("onclick");
  settings.OnMouseMove = Node.GetAttr("onmousemove");
  settings.OnMouseDown = Node.GetAttr("onmousedown");
  settings.OnMouseUp = Node.GetAttr("onmouseup");
  settings.OnKeyPress = Node.GetAttr("onkeypress");
  settings.OnKeyDown = Node.GetAttr("onkeydown");
  std::unique_ptr<TMemoryStream> unit = LoadMember(Node.GetAttr("src"), &settings.UnitSource);
  // ScriptUnit borrows the stream owned by unit, which is freed when this method returns.
  if (unit->Size() > 0) settings.ScriptUnit = unit.get();
  Node.SelfControl = MakeSceneControl(settings);
  Node.SubKind = "SELFCONTROL";
}

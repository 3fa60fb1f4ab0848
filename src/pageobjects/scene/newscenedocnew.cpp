/*
 * Turns scene text into nodes, charges the text and the nodes to the scripts' text budget, and
 * passes widget messages to the host. LoadFromText stores the text, moves the old nodes to
 * retired_ through Clear, then Parse scans the text and calls AddNode once per element. AddNode
 * either hands a node to its widget maker or places it as a plain node. Each entry point that can
 * run a node's code holds retired_, so nodes cleared meanwhile live until the outermost call
 * returns. held_ covers SceneText plus nodesHeld_; Clear gives back only the nodes' share.
 */
#include "pageobjects/scene/newscenedocnew.h"

#include <utility>

#include "base/gbk.h"
#include "base/service.h"
#include "base/setifchanged.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "pageobjects/scene/scenereader.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/gifimage.h"

namespace {
constexpr char kVersion[] = "1.0";
constexpr char kEncoding[] = "gb2312";
}  // namespace

TNewSceneDOCNew::TNewSceneDOCNew() : Version(kVersion), Encoding(kEncoding) {}

TNewSceneDOCNew::~TNewSceneDOCNew() = default;

// ViewWidth always takes the new value, but Layout runs only when SetIfChanged reports that
// RequestedWidth changed. Setting 800 twice lays the nodes out once.
void TNewSceneDOCNew::SetWidth(int Width) {
  ViewWidth = Width;
  if (!SetIfChanged(RequestedWidth, Width)) return;
  Layout();
}

void TNewSceneDOCNew::SetHeight(int Height) {
  ViewHeight = Height;
  if (!SetIfChanged(RequestedHeight, Height)) return;
  Layout();
}

void TNewSceneDOCNew::Clear() {
  for (auto& node : nodes_) retired_.Free(std::move(node));
  nodes_.clear();
  Version = kVersion;
  Encoding = kEncoding;
  UsedLeft = UsedTop = UsedRight = UsedBottom = 0;
  MouseX = MouseY = 0;
  // Only the nodes' share is returned. SceneText's bytes stay held because LoadFromText has
  // already swapped them in before it calls Clear.
  held_.Resize(held_.Bytes() - std::exchange(nodesHeld_, 0));
}

void TNewSceneDOCNew::LoadFromText(const std::string& Text) {
  DeferredFree::Hold hold(retired_);
  // The old text's bytes are swapped for the new text's before SceneText changes. If Resize ends
  // the load, the stored text and the nodes are as they were.
  held_.Resize(held_.Bytes() - HeldBytes(SceneText) + HeldBytes(Text));
  SceneText = Text;
  // An empty text still replaces SceneText, but the old nodes stay.
  if (Text.empty()) return;
  Clear();
  Parse();
}

void TNewSceneDOCNew::Parse() {
  // The callback runs in text order, so the nodes made before an error stay in nodes_.
  const TSceneError error = ScanSceneText(SceneText, [this](std::string_view element) { AddNode(element); });
  if (error != seNone) Current<DialogService>().ShowMessage("Error Code " + IntToStr(error));
}

void TNewSceneDOCNew::AddNode(std::string_view Element) {
  if (Element.empty()) return;
  // A node keeps its element's text about twice: as its content and as its
  // attributes.
  const std::int64_t bytes = sizeof(TSceneNodeNew) + 2 * static_cast<std::int64_t>(Element.size());
  // The bytes are charged before the node is built. They stay counted in nodesHeld_ until Clear,
  // even when the element turns out to have no kind and is dropped.
  held_.Resize(held_.Bytes() + bytes);
  nodesHeld_ += bytes;
  auto made = std::make_unique<TSceneNodeNew>();
  if (canvas_) made->SetCanvas(canvas_);
  made->OnImageRequest = OnGetImage;
  made->ParseTag(Element);
  if (made->Kind.empty()) return;
  // The node is in the list before its widget is built, so a maker that throws leaves the node in
  // place without its object.
  nodes_.push_back(std::move(made));
  TSceneNodeNew& node = *nodes_.back();
  const std::string& kind = node.Kind;
  // The widget makers place the node themselves; only the other kinds reach PlaceNode below.
  if (kind == "BOOKM") return MakeBookShelf(node);
  if (kind == "TOOLGROUP") return MakeToolGroups(node);
  if (kind == "BUTTONGROUP") return MakeButtonStrip(node);
  if (kind == "SELFSVG") return MakeShape(node);
  if (kind == "SELFCONTROL") return MakeSelfControl(node);
  PlaceNode(node);
  node.SetName(node.GetAttr("name"));
  // PlaceNode has already run MakeGifPicture, which may have set "GIFIMAGE". Every other plain
  // node is marked "FL".
  if (node.SubKind != "GIFIMAGE") node.SubKind = "FL";
}

std::unique_ptr<TBitmap> TNewSceneDOCNew::RequestBitmap(const std::string& Name) {
  // With no host hook the widgets get null. Otherwise they get a fresh bitmap that stays as the
  // host left it.
  if (!OnGetImage) return nullptr;
  auto bitmap = std::make_unique<TBitmap>();
  OnGetImage(*bitmap, Name);
  return bitmap;
}

void TNewSceneDOCNew::ForwardGetImage(TBitmap& Bitmap, const std::string& Name) {
  if (OnGetImage) OnGetImage(Bitmap, Name);
}

std::unique_ptr<TMemoryStream> TNewSceneDOCNew::LoadMember(const std::string& Name, PageRights* source) {
  // A stream always comes back, rewound to its start. With no hook or an empty name it is empty
  // and the rights stay None.
  auto stream = std::make_unique<TMemoryStream>();
  PageRights rights = PageRights::None();
  if (OnLoadResource && !Name.empty()) rights = OnLoadResource(Name, *stream);
  if (source) *source = rights;
  stream->SetPosition(0);
  return stream;
}

void TNewSceneDOCNew::ReloadNodeImage(int Index) {
  // Indexes outside 0..NodeCount()-1 are ignored, and only nodes holding an animated picture are
  // read again.
  if (!OnLoadResource || Index < 0 || Index >= NodeCount()) return;
  TSceneNodeNew& node = Node(Index);
  if (node.GifPicture) ReadGifMember(node);
}

// The first node in text order, so only the first tool group receives CHANGEMSG texts and panel
// definitions.
TSceneNodeNew* TNewSceneDOCNew::FirstToolGroup() {
  for (auto& node : nodes_)
    if (node->Kind == "TOOLGROUP") return node.get();
  return nullptr;
}

void TNewSceneDOCNew::SendOut(std::string& Msg) {
  if (OnEventMessage) OnEventMessage(Msg);
}

void TNewSceneDOCNew::MessageHandler(std::string& Msg) {
  DeferredFree::Hold hold(retired_);
  // The replacement comes before the tests, so the host never sees a "?".
  Msg = gbk::replaceChar(Msg, '?', ':');
  if (Msg == "B NULL") return;
  if (Msg.starts_with("CHANGEMSG ")) {
    TSceneNodeNew* group = FirstToolGroup();
    // The text after the first space, trimmed, replaces group 2. For example, "CHANGEMSG  a?b"
    // becomes "a:b". Without a tool group the message is simply dropped.
    if (group && group->ToolGroups) group->ToolGroups->ReplaceGroup(2, Trim(Msg.substr(Msg.find(' ') + 1)));
    return;
  }
  SendOut(Msg);
}

void TNewSceneDOCNew::SetToolGroupPanel(const std::string& Definition) {
  DeferredFree::Hold hold(retired_);
  TSceneNodeNew* group = FirstToolGroup();
  // Group 1 takes the definition with "?" read as ":". With no tool group nothing happens.
  if (group && group->ToolGroups) group->ToolGroups->ReplaceGroup(1, gbk::replaceChar(Definition, '?', ':'));
}

#pragma once
// The scene layer of a page: the nodes of its scene text in text order,
// laid out for the view's size, painted behind the page text and offered
// the view's mouse and keys before the text. Painting goes from the first
// node to the last, so later nodes are drawn over earlier ones; hit tests
// go the same way, so an earlier node catches a point first.
//
// Layout: each node's box comes from its left, top, width and height
// ("n%" widths and heights are parts of the view), from its text or
// picture size, and from align: TOP, BOTTOM, LEFT and RIGHT nodes take
// bands at the view's edges in text order, a CLIENT node fills what the
// bands leave; halign and valign place a node across the view.
//
// Messages from widgets and node links go to the host (OnEventMessage),
// with every "?" read as ":"; "B NULL" is dropped, "CHANGEMSG " texts fill
// the details group of the first tool group. A self-drawn control whose
// text box takes the focus reports its name (OnEditFocus).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pageobjects/scene/scenenodenew.h"
#include "script/values/textbudget.h"
#include "viewer/objects/deferredfree.h"
#include "viewer/objects/pagescene.h"

class TBitmap;

class TNewSceneDOCNew : public PageScene {
public:
  TNewSceneDOCNew();
  ~TNewSceneDOCNew() override;

  // The XML declaration values; a declaration in the text changes nothing.
  std::string Version;
  std::string Encoding;
  // The text last loaded.
  std::string SceneText;
  // The band counters of the layout: widths taken at the left and right
  // edges and heights at the top and bottom so far.
  int UsedLeft = 0;
  int UsedTop = 0;
  int UsedRight = 0;
  int UsedBottom = 0;
  // The point of the last mouse move; clicks act there.
  int MouseX = 0;
  int MouseY = 0;
  int RequestedWidth = 0;
  int RequestedHeight = 0;
  // The size the nodes are laid out in.
  int ViewWidth = 0;
  int ViewHeight = 0;

  TSceneNodeNew& Node(int Index) { return *nodes_.at(static_cast<std::size_t>(Index)); }

  // PageScene.
  int Width() const override { return ViewWidth; }
  int Height() const override { return ViewHeight; }
  void SetWidth(int Width) override;
  void SetHeight(int Height) override;
  void SetCanvas(TCanvas* Canvas) override { canvas_ = Canvas; }
  void Clear() override;
  // An empty text changes nothing. A scan error is shown to the user
  // ("Error Code n") and keeps the nodes made before it; a value that
  // cannot be read throws EConvertError out of the load, keeping the nodes
  // made before it and the node it was read for, without its object; a
  // widget too large to draw throws EOutOfResources the same way. The text
  // and the nodes come out of the scripts' text budget: past it the load
  // ends as a script error, keeping the nodes made before.
  void LoadFromText(const std::string& Text) override;
  void Relayout() override { Layout(); }
  int NodeCount() const override { return static_cast<int>(nodes_.size()); }
  SceneNode& Nodes(int Index) override { return Node(Index); }
  void SetToolGroupPanel(const std::string& Definition) override;
  void PaintTo(const TPaintArea& Area, TCanvas& Canvas) override;
  bool MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  bool MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool MouseWheel(int WheelDelta, int X, int Y) override;
  void Click() override;
  void DblClick() override;
  void KeyPress(char& Key) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;
  void ReloadNodeImage(int Index) override;
  // The handler of widget messages.
  void MessageHandler(std::string& Msg);

  // The box of one node with the band counters as they stand (it grows
  // them); -1 for values left open.
  void NodeBox(TSceneNodeNew& Node, int& L, int& T, int& W, int& H);
  void Layout();

private:
  // What a press or a release calls on the widgets (newscenedocnew_input.cpp).
  struct PointerWalk;
  // Where a press or release walk ended: the last node under the point,
  // whether a bookshelf, item groups or button strip took it at once,
  // whether a shape or self-drawn control took it, and whether a link
  // (or, before a widget's, nothing) handles it.
  struct WalkEnd {
    TSceneNodeNew* Last = nullptr;
    bool Taken = false;
    bool WidgetHit = false;
    bool Handled = false;
  };
  WalkEnd WalkPointer(const PointerWalk& Walk, TMouseButton Button, TShiftState Shift, int X, int Y);

  void Parse();
  void AddNode(std::string_view Element);
  // Gives the node its box and hands it to its object.
  void PlaceNode(TSceneNodeNew& Node);
  void MakeBookShelf(TSceneNodeNew& Node);
  void MakeToolGroups(TSceneNodeNew& Node);
  void MakeButtonStrip(TSceneNodeNew& Node);
  void MakeShape(TSceneNodeNew& Node);
  void MakeSelfControl(TSceneNodeNew& Node);
  // An IMAGE node whose src is a GIF gets its animated picture once.
  void MakeGifPicture(TSceneNodeNew& Node);
  // Reads the node's source member into its animated picture; a member
  // without bytes or a damaged one leaves the picture as it was.
  void ReadGifMember(TSceneNodeNew& Node);
  TSceneNodeNew* FirstToolGroup();
  void SendOut(std::string& Msg);

  // The host's hooks as the widgets take them.
  std::unique_ptr<TBitmap> RequestBitmap(const std::string& Name);
  void ForwardGetImage(TBitmap& Bitmap, const std::string& Name);
  // The named member's bytes; empty when unknown. `source`, when given,
  // takes the rights of where they were read.
  std::unique_ptr<TMemoryStream> LoadMember(const std::string& Name, PageRights* source = nullptr);

  std::vector<std::unique_ptr<TSceneNodeNew>> nodes_;
  // SceneText and the nodes, in the scripts' text budget; nodesHeld_ the
  // nodes' part.
  TextLease held_;
  std::int64_t nodesHeld_ = 0;
  // A link or widget message may clear the page from inside a node's own
  // code: nodes cleared meanwhile go once the outermost event returns.
  DeferredFree retired_;
  TCanvas* canvas_ = nullptr;
};

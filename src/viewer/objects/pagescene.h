#pragma once
// The scene layer of a page, as the page view drives it: a backdrop of
// widgets described by the XML part of the page source, laid out for the
// view's size and painted in control coordinates (it never scrolls). The
// page-object library implements it; until a program installs that
// implementation (ViewerParts), pages show no scene.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/events.h"
#include "base/pagerights.h"
#include "platform/mouse.h"
#include "platform/paintedbox.h"
#include "script/values/scripthooks.h"

class SceneNode;
class TCanvas;
class TComponent;
class TMemoryStream;

class PageScene {
public:
  virtual ~PageScene() = default;

  // The kinds of window control that the scene asks for.
  enum ControlKind : int { ControlMemo = 0, ControlPopupMenu = 1, ControlEdit = 2 };
  // Asks the view for a window control of a kind; the view owns what it
  // gives.
  std::function<void(int Kind, TComponent*& Control)> OnCreateControl;
  TGetImage OnGetImage;
  // The scene's event messages (link texts, "CLICK ...", "CHANGE ...").
  TSendMessage OnEventMessage;
  // Fills the stream with a named resource; gives the rights of where it
  // was read.
  std::function<PageRights(const std::string& Name, TMemoryStream& Stream)> OnLoadResource;
  TLoadStream OnLoadScriptStream;
  // The text box of one of its self-drawn controls took the focus: the
  // control's name.
  TSendMessage OnEditFocus;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // A new size lays the nodes out again.
  virtual void SetWidth(int Width) = 0;
  virtual void SetHeight(int Height) = 0;
  virtual void SetCanvas(TCanvas* Canvas) = 0;
  // Frees every node; the scene is empty afterwards.
  virtual void Clear() = 0;
  // Parses a scene text into nodes, replacing the old ones.
  virtual void LoadFromText(const std::string& Text) = 0;
  virtual void Relayout() = 0;
  virtual int NodeCount() const = 0;
  // Nodes in page order, 0 to NodeCount() - 1.
  virtual SceneNode& Nodes(int Index) = 0;
  // Node i, or null past the last, for a walk in page order.
  auto NodeAt() {
    return [this](std::size_t i) -> SceneNode* {
      return i < static_cast<std::size_t>(NodeCount()) ? &Nodes(static_cast<int>(i)) : nullptr;
    };
  }
  // Replaces panel 1 of the first tool group from a definition text.
  virtual void SetToolGroupPanel(const std::string& Definition) = 0;
  // Reads the animated picture of a "GIFIMAGE" node again from its source
  // member, through OnLoadResource; a member without bytes keeps the old.
  virtual void ReloadNodeImage(int Index) = 0;
  virtual void PaintTo(const TPaintArea& Area, TCanvas& Canvas) = 0;
  // Control coordinates; true when a node took the event.
  virtual bool MouseMove(TShiftState Shift, int X, int Y) = 0;
  virtual bool MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual bool MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  // The pointer left the view: no node keeps its hover look.
  virtual void MouseLeave() {}
  // A wheel turn at a point; true when a node scrolled by it (the page
  // then stays where it is).
  virtual bool MouseWheel(int /*WheelDelta*/, int /*X*/, int /*Y*/) { return false; }
  // At the last mouse point.
  virtual void Click() = 0;
  virtual void DblClick() = 0;
  virtual void KeyPress(char& Key) = 0;
  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift) = 0;
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift) = 0;
};

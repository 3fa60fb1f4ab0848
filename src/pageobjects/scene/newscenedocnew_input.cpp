// TNewSceneDOCNew: mouse and key routing: nodes are tried in text order and
// the first that takes an event keeps it. Widgets take the mouse in scene
// coordinates (the bookshelf, the item groups) or in their own (the button
// strip, the shapes and self-drawn controls); keys reach only the
// self-drawn controls written before the first node of another kind. The
// walks go by index: a node's code may clear the scene, which ends them.
#include "base/service.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/scene/newscenedocnew.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/bookcontainer.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/cursor.h"

namespace {

// A shape counts only its own visibility, while a control counts the node's Visible flag.
bool shapeShown(const TSceneNodeNew& node) { return node.SvgShape && node.SvgShape->Shape().Visible(); }
bool controlShown(const TSceneNodeNew& node) { return node.SelfControl && node.Visible; }

}  // namespace

// Every node drops its hover and inside state, so nothing stays lit once the mouse has left.
void TNewSceneDOCNew::MouseLeave() {
  DeferredFree::Hold hold(retired_);
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    TSceneNodeNew& node = *nodes_[i];
    node.SetHover(false);
    if (node.SelfControl) node.SelfControl->SetMouseInside(false);
    if (node.SvgShape) node.SvgShape->SetMouseInside(false);
  }
}

bool TNewSceneDOCNew::MouseMove(TShiftState Shift, int X, int Y) {
  DeferredFree::Hold hold(retired_);
  // The point is stored for Click and DblClick, which act where the mouse last moved.
  MouseX = X;
  MouseY = Y;
  CursorService& cursor = Current<CursorService>();
  // The cursor before the walk, restored afterwards unless a shape's "cursor" attribute kept what
  // the shape set.
  const int before = cursor.Cursor();
  bool handled = false;
  bool widgetHit = false;
  bool cursorKept = false;
  TSceneNodeNew* last = nullptr;
  std::size_t lastIndex = 0;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    TSceneNodeNew& node = *nodes_[i];
    // Nodes without a left or top are skipped entirely and never become last.
    if (node.Left == -1 || node.Top == -1) continue;
    last = &node;
    lastIndex = i;
    // Nodes after the one that ends the walk are not reached here; the handled branch below clears
    // their hover.
    if (!node.Contains(X, Y)) {
      node.SetHover(false);
      if (node.SelfControl) node.SelfControl->SetMouseInside(false);
      if (node.SvgShape) node.SvgShape->SetMouseInside(false);
      continue;
    }
    const std::string& kind = node.Kind;
    if (kind == "BOOKM") {
      if (node.BookShelf) node.BookShelf->MouseMove(X, Y);
      handled = true;
      break;
    }
    if (kind == "BUTTONGROUP") {
      node.SetHover(true);
      if (node.ButtonStrip) node.ButtonStrip->MouseMove(X - node.Left, Y - node.Top);
      handled = true;
      break;
    }
    if (kind == "TOOLGROUP") {
      node.SetHover(true);
      if (node.ToolGroups) node.ToolGroups->MouseMove(Shift, X, Y);
      handled = true;
      break;
    }
    // Controls do not end the walk, and each later control or shape overwrites handled. For
    // example, a hidden shape after a shown control leaves handled false.
    if (kind == "SELFCONTROL") {
      handled = controlShown(node);
      if (node.SelfControl) node.SelfControl->SetMouseInside(handled);
      if (handled) node.SelfControl->MouseMove(Shift, X - node.Left, Y - node.Top);
      widgetHit = true;
      continue;
    }
    if (kind == "SELFSVG") {
      handled = shapeShown(node);
      // cursorKept is reset for each shape under the point, so only the last such shape decides
      // whether the cursor is kept.
      cursorKept = false;
      if (node.SvgShape) node.SvgShape->SetMouseInside(handled);
      if (handled) {
        node.SvgShape->MouseMove(Shift, X - node.Left, Y - node.Top);
        if (node.HasAttr("cursor")) {
          cursorKept = true;
          if (node.GetAttr("cursor") == "-1") cursor.SetCursor(crNone);
        }
      }
      widgetHit = true;
      continue;
    }
    // A hidden plain node under the point stops the walk and keeps handled as the earlier widgets
    // left it.
    if (!node.Visible) break;
    if (node.HasAttr("href")) {
      handled = true;
      break;
    }
  }
  // A cursor hidden by an earlier move goes back to default. A cursor hidden during this walk goes
  // back to the one from before.
  if (!cursorKept) {
    if (before == crNone) cursor.SetCursor(crDefault);
    else if (cursor.Cursor() == crNone || cursor.Cursor() == before) cursor.SetCursor(before);
  }
  // last is the last positioned node reached, whether it is under the point or not. If it is
  // hidden, the cursor is left as it stands.
  if (last && !last->Visible) return handled;
  const bool linked = last && last->HasAttr("href");
  if (widgetHit && handled) {
    if (linked) cursor.SetCursor(crHandPoint);
    return true;
  }
  if (handled) {
    if (linked) cursor.SetCursor(crHandPoint);
    // Hover is set only on nodes with "mousein" or of kind TEXT, and every later node loses it. A
    // container without href therefore returns false even though it took the move.
    if (last->HasAttr("mousein") || last->Kind == "TEXT") last->SetHover(true);
    for (std::size_t i = lastIndex + 1; i < nodes_.size(); ++i) nodes_[i]->SetHover(false);
    return linked;
  }
  // Nothing took the move, so the default cursor comes back.
  cursor.SetCursor(crDefault);
  return false;
}

// What a press or a release calls on each kind of widget, and how the
// widgets it reaches end the walk.
struct TNewSceneDOCNew::PointerWalk {
  // Member pointers let one walk serve both the press and the release. The strip's entry takes no
  // position.
  void (TBookContainer::*Shelf)(TMouseButton, TShiftState, int, int);
  void (TButtonContainer::*Strip)();
  void (TVerticalListContainer::*Groups)(TMouseButton, TShiftState, int, int);
  void (TSelfControlItem::*Control)(TMouseButton, TShiftState, int, int);
  void (ShapeObject::*Shape)(TMouseButton, TShiftState, int, int);
  // A shown self-drawn control that takes it ends the walk.
  bool ControlEnds;
  // A shape node's link ends the walk as a plain node's does.
  bool ShapeLinks;
};

TNewSceneDOCNew::WalkEnd TNewSceneDOCNew::WalkPointer(const PointerWalk& Walk, TMouseButton Button, TShiftState Shift,
                                                      int X, int Y) {
  WalkEnd end;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    TSceneNodeNew& node = *nodes_[i];
    // Last is the last node under the point that was reached, which need not be the one that took
    // the event.
    if (!node.Contains(X, Y)) continue;
    end.Last = &node;
    const std::string& kind = node.Kind;
    // A container kind ends the walk even when its object is missing, because each call is guarded
    // on its own.
    if (kind == "BOOKM" || kind == "BUTTONGROUP" || kind == "TOOLGROUP") {
      if (node.BookShelf) (node.BookShelf.get()->*Walk.Shelf)(Button, Shift, X, Y);
      if (node.ButtonStrip) (node.ButtonStrip.get()->*Walk.Strip)();
      if (node.ToolGroups) (node.ToolGroups.get()->*Walk.Groups)(Button, Shift, X, Y);
      end.Taken = true;
      return end;
    }
    if (kind == "SELFCONTROL") {
      // A hidden control passes the point on to later nodes.
      if (!controlShown(node)) {
        end.Handled = false;
        continue;
      }
      (node.SelfControl.get()->*Walk.Control)(Button, Shift, X - node.Left, Y - node.Top);
      end.WidgetHit = true;
      // A release stops at a shown control. A press goes on, so nodes after it under the point may
      // get the press too.
      if (Walk.ControlEnds) return end;
      continue;
    }
    if (kind == "SELFSVG") {
      if (shapeShown(node)) {
        (node.SvgShape.get()->*Walk.Shape)(Button, Shift, X - node.Left, Y - node.Top);
        end.WidgetHit = true;
      } else {
        end.Handled = false;
      }
      // On a press, a shape node with href ends the walk after the shape has had the press; on a
      // release, shapes never look at href.
      if (!Walk.ShapeLinks) continue;
    }
    // A plain node's link ends the walk; a plain node without href lets it go on, hidden or not.
    if (node.HasAttr("href")) {
      end.Handled = true;
      return end;
    }
  }
  return end;
}

bool TNewSceneDOCNew::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  static constexpr PointerWalk kPress{&TBookContainer::MouseDown,
                                      &TButtonContainer::MouseDown,
                                      &TVerticalListContainer::MouseDown,
                                      &TSelfControlItem::MouseDown,
                                      &ShapeObject::MouseDown,
                                      false,
                                      true};
  DeferredFree::Hold hold(retired_);
  const WalkEnd end = WalkPointer(kPress, Button, Shift, X, Y);
  // True when a container or widget took the press, or when the walk stopped at a linked node.
  return end.Taken || end.WidgetHit || (end.Handled && end.Last->HasAttr("href"));
}

bool TNewSceneDOCNew::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  static constexpr PointerWalk kRelease{&TBookContainer::MouseUp,
                                        &TButtonContainer::MouseUp,
                                        &TVerticalListContainer::MouseUp,
                                        &TSelfControlItem::MouseUp,
                                        &ShapeObject::MouseUp,
                                        true,
                                        false};
  DeferredFree::Hold hold(retired_);
  const WalkEnd end = WalkPointer(kRelease, Button, Shift, X, Y);
  if (end.Taken) return true;
  // No node under the point was reached.
  if (!end.Last) return false;
  // The link is a local copy, since SendOut takes a non-const reference.
  std::string link = end.Last->GetAttr("href");
  if (end.WidgetHit) {
    // When a widget took the release, the last node's own link, if it has one, still goes to the
    // host.
    if (!link.empty()) SendOut(link);
    return true;
  }
  // A hidden last node sends nothing.
  if (!end.Last->Visible) return end.Handled;
  if (!end.Handled) return false;
  SendOut(link);
  return true;
}

// The wheel over the item groups scrolls them, as the press walk finds
// them; the other widgets leave it to the page.
bool TNewSceneDOCNew::MouseWheel(int WheelDelta, int X, int Y) {
  DeferredFree::Hold hold(retired_);
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    TSceneNodeNew& node = *nodes_[i];
    if (!node.Contains(X, Y)) continue;
    // The first container under the point decides. Groups answer for themselves, while a bookshelf
    // or button strip turns the wheel down.
    if (node.Kind == "TOOLGROUP") return node.ToolGroups && node.ToolGroups->MouseWheel(WheelDelta, X, Y);
    if (node.Kind == "BOOKM" || node.Kind == "BUTTONGROUP") return false;
  }
  return false;
}

void TNewSceneDOCNew::Click() {
  DeferredFree::Hold hold(retired_);
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    TSceneNodeNew& node = *nodes_[i];
    // Clicks act at the last mouse-move point, not at a position of their own.
    if (!node.Contains(MouseX, MouseY)) continue;
    const std::string& kind = node.Kind;
    if (kind == "BOOKM") {
      if (node.BookShelf) node.BookShelf->Click();
      return;
    }
    if (kind == "BUTTONGROUP") {
      if (node.ButtonStrip) node.ButtonStrip->Click();
      return;
    }
    if (kind == "TOOLGROUP") {
      if (node.ToolGroups) node.ToolGroups->Click();
      return;
    }
    // Every control under the point before the first container is clicked. Shapes get no click
    // here.
    if (kind == "SELFCONTROL" && node.SelfControl) node.SelfControl->Click();
  }
}

void TNewSceneDOCNew::DblClick() {
  DeferredFree::Hold hold(retired_);
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    TSceneNodeNew& node = *nodes_[i];
    if (!node.Contains(MouseX, MouseY)) continue;
    if (node.Kind == "BOOKM") {
      if (node.BookShelf) node.BookShelf->DblClick();
      return;
    }
    // Only a bookshelf takes a double click; the first item groups or button strip under the point
    // swallows it.
    if (node.Kind == "BUTTONGROUP" || node.Kind == "TOOLGROUP") return;
  }
}

void TNewSceneDOCNew::KeyPress(char& Key) {
  DeferredFree::Hold hold(retired_);
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    TSceneNodeNew* item = nodes_[i].get();
    // Shapes are skipped, and the first node of any other non-control kind ends the walk. Each
    // control before it gets Key by reference, so one control may change it for the next.
    if (item->Kind == "SELFSVG") continue;
    if (item->Kind != "SELFCONTROL") return;
    if (item->SelfControl) item->SelfControl->KeyPress(Key);
  }
}

void TNewSceneDOCNew::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  DeferredFree::Hold hold(retired_);
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    TSceneNodeNew* item = nodes_[i].get();
    // Routed as in KeyPress: shapes skipped, and the first non-control node ends it.
    if (item->Kind == "SELFSVG") continue;
    if (item->Kind != "SELFCONTROL") return;
    if (item->SelfControl) item->SelfControl->KeyDown(Key, Shift);
  }
}

void TNewSceneDOCNew::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  DeferredFree::Hold hold(retired_);
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    TSceneNodeNew* item = nodes_[i].get();
    // Routed as in KeyPress: shapes skipped, and the first non-control node ends it.
    if (item->Kind == "SELFSVG") continue;
    if (item->Kind != "SELFCONTROL") return;
    if (item->SelfControl) item->SelfControl->KeyUp(Key, Shift);
  }
}

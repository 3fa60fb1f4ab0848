/*
 * Routes a page's paint, pointer and key events to the entries of the object list and finds
 * entries by name. Most event methods walk the entries through ForEachEntry, which holds the list
 * busy and stops at the first step after a Clear, so a handler that replaces the page frees
 * nothing under the running object. firstByName_ is filled in AddItem and emptied in Clear. Boards
 * receive page coordinates unchanged, while self-drawn controls and drawings receive them relative
 * to the entry's top-left corner. Window controls and GIF pictures are positioned and played only
 * during Paint, at the entry's place less the scroll offset.
 */
#include "viewer/objects/vclobject.h"

#include "base/gbk.h"
#include "base/sysutils.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "viewer/objects/pageband.h"
#include "viewer/objects/pagenames.h"

namespace {

// A self-drawn control or vector drawing.
PageObject* selfDrawn(const TVCLBoard& entry) {
  // An entry holds one object, so at most one of these is non-null; the result is null for every
  // other kind.
  if (SelfDrawnControl* control = entry.Control()) return control;
  return entry.Shape();
}

// Hit test from the entry's corner with the size the caller passes, which is the object's current
// size rather than the recorded Width and Height.
bool under(const TVCLBoard& entry, int width, int height, int X, int Y) {
  return BoxHolds(entry.X, entry.Y, width, height, X, Y);
}

// The next name of a ":" list, trimmed; empty at the end.
std::string cutName(std::string_view& rest) {
  // Example: "a : b" yields "a" and leaves " b", then "b" and leaves nothing, then "" which ends
  // the list; with "a::b", "b" is never reached.
  std::size_t colon = gbk::find(rest, ':');
  std::string_view name = rest.substr(0, colon);
  rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  return Trim(name);
}

void paintWindow(TVCLBoard& entry, TWinControl& control, const TPaintArea& area, TCanvas& canvas) {
  // Out of the band the control is hidden rather than moved.
  if (!MeetsBand(entry.Y, control.Height(), area)) {
    control.Hide();
    return;
  }
  int y = entry.Y - area.ScrollTop;
  // A control already in place is painted onto the canvas; a moved one is repositioned at its
  // current size instead.
  if (control.Left() == entry.X && control.Top() == y) control.PaintTo(canvas, entry.X, y);
  else control.SetBounds(entry.X, y, control.Width(), control.Height());
  if (!control.Visible()) control.Show();
  // A grid is also painted at its place on every pass, while an edit or memo only has its single
  // border set again.
  if (entry.Kind == vkGrid) {
    control.PaintTo(canvas, entry.X, y);
  } else if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    edit->SetBorderStyle(bsSingle);
  } else if (auto* memo = dynamic_cast<TCustomMemo*>(&control)) {
    memo->SetBorderStyle(bsSingle);
  }
}

void paintGif(TVCLBoard& entry, TGIFImage& gif, const TPaintArea& area) {
  // Without a canvas, or before the picture has a size, nothing changes; otherwise the recorded
  // size follows the picture.
  if (!entry.Canvas || gif.Width() == 0 || gif.Height() == 0) return;
  entry.Width = gif.Width();
  entry.Height = gif.Height();
  // A picture that stays in view plays on from its frame at the new place.
  if (!MeetsBand(entry.Y, entry.Height, area)) {
    gif.StopAnimation();
    return;
  }
  // Example: entry.Y 500 and ScrollTop 420 give top 80, so the picture plays in {X, 80, X + Width,
  // 80 + Height}.
  int top = entry.Y - area.ScrollTop;
  gif.Animate(*entry.Canvas, {entry.X, top, entry.X + entry.Width, top + entry.Height});
}

}  // namespace

// Frees the entries in the body, before any member, retired_ included, is destroyed.
TVCLObject::~TVCLObject() { items_.clear(); }

template <class Visit>
void TVCLObject::ForEachEntry(Visit&& visit) {
  // Walk rereads the size at each step, so an entry that visit adds is visited too, and it returns
  // null after a Clear, which ends the loop.
  auto hold = Hold();
  auto entryAt = Walk();
  for (std::size_t i = 0; TVCLBoard* entry = entryAt(i); ++i) visit(*entry);
}

void TVCLObject::Clear() {
  // A running walk sees the new generation and stops at its next step.
  ++generation_;
  // The list is empty before any entry reaches retired_, so nothing freed from here is found
  // through items_ or the name map.
  std::vector<std::unique_ptr<TVCLBoard>> gone = std::move(items_);
  items_.clear();
  firstByName_.clear();
  for (auto& entry : gone) {
    // Freeing waits for the running event, so windows and pictures are taken out of sight now.
    if (retired_.Busy()) {
      // Out of sight at once, freed once the running event is over.
      if (TWinControl* window = entry->Window()) window->Hide();
      if (TGIFImage* gif = entry->Gif()) gif->StopAnimation();
    }
    retired_.Free(std::move(entry));
  }
}

void TVCLObject::AddItem(std::unique_ptr<TVCLBoard> Entry) {
  // The hook captures this and the edit; it is set only on entries typed VCLEDIT whose window
  // really is a TEdit.
  if (Entry->TypeName == kTypeEdit) {
    if (auto* edit = dynamic_cast<TEdit*>(Entry->Window())) {
      edit->OnKeyPress = [this, edit](char& Key) { EditKeyPress(*edit, Key); };
    }
  }
  // A duplicate name is still appended, but the map keeps the first entry, the only one MoveItem
  // reaches.
  firstByName_.try_emplace(Entry->Name, Entry.get());
  items_.push_back(std::move(Entry));
}

bool TVCLObject::HasItem(std::string_view Name) const { return firstByName_.contains(Name); }

void TVCLObject::MoveItem(std::string_view Name, int X, int Y, int Width, int Height) {
  (void)Height;  // the layout's height changes nothing here
  if (auto found = firstByName_.find(Name); found != firstByName_.end()) {
    TVCLBoard& entry = *found->second;
    entry.X = X;
    entry.Y = Y;
    // Records the width as passed, -1 included.
    entry.Width = Width;
    if (PageBoard* board = entry.Board()) {
      board->SetLeft(X);
      board->SetTop(Y);
      if (Width != -1) board->SetWidth(Width);
    } else if (PageObject* box = entry.CaptionBox()) {
      box->SetLeft(X);
      box->SetTop(Y);
    } else if (PageObject* drawn = selfDrawn(entry)) {
      drawn->SetLeft(X);
      drawn->SetTop(Y);
      if (Width != -1) drawn->SetWidth(Width);
    } else if (TGIFImage* gif = entry.Gif()) {
      // A GIF's new place is only recorded; a zero recorded size is filled from the picture, and
      // Paint places it.
      if (entry.Width == 0 && gif->Width() != 0) entry.Width = gif->Width();
      if (entry.Height == 0 && gif->Height() != 0) entry.Height = gif->Height();
    } else if (TWinControl* window = entry.Window()) {
      // Only the width is set here; paintWindow moves the control to X and Y at the next paint.
      if (Width != -1) window->SetWidth(Width);
    }
  }
}

void TVCLObject::Paint(const TPaintArea& Area, TCanvas& Canvas) {
  ForEachEntry([&](TVCLBoard& entry) {
    if (PageBoard* board = entry.Board()) {
      // Only boards are culled against the band here; caption boxes and self-drawn objects receive
      // every Paint call.
      if (MeetsBand(entry.Y, board->Height(), Area)) board->Paint(Area, Canvas);
    } else if (PageObject* box = entry.CaptionBox()) {
      box->Paint(Area, Canvas);
    } else if (SelfDrawnControl* control = entry.Control()) {
      control->Paint(Area, Canvas);
    } else if (VectorShape* shape = entry.Shape()) {
      shape->Paint(Area, Canvas);
    } else if (TWinControl* window = entry.Window()) {
      paintWindow(entry, *window, Area, Canvas);
    } else if (TGIFImage* gif = entry.Gif()) {
      paintGif(entry, *gif, Area);
    }
  });
}

void TVCLObject::MouseMove(TShiftState Shift, int X, int Y) {
  // Kept for Click, which arrives without a position.
  LastX = X;
  LastY = Y;
  ForEachEntry([&](TVCLBoard& entry) {
    if (PageBoard* board = entry.Board()) {
      if (under(entry, board->Width(), board->Height(), X, Y)) board->MouseMove(Shift, X, Y);
      else board->MouseLeave();
    } else if (SelfDrawnControl* control = entry.Control()) {
      bool inside = under(entry, control->Width(), control->Height(), X, Y);
      // Called on every move, hit or not; the control acts only on a change.
      control->SetMouseInside(inside);
      if (inside) control->MouseMove(Shift, X - entry.X, Y - entry.Y);
    } else if (VectorShape* shape = entry.Shape()) {
      bool inside = under(entry, shape->Width(), shape->Height(), X, Y);
      shape->SetMouseInside(inside);
      if (inside) shape->MouseMove(Shift, X - entry.X, Y - entry.Y);
    }
  });
}

void TVCLObject::MouseLeave() {
  ForEachEntry([&](TVCLBoard& entry) {
    if (PageBoard* board = entry.Board()) board->MouseLeave();
    else if (SelfDrawnControl* control = entry.Control()) control->SetMouseInside(false);
    else if (VectorShape* shape = entry.Shape()) shape->SetMouseInside(false);
  });
}

void TVCLObject::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  ForEachEntry([&](TVCLBoard& entry) {
    if (PageBoard* board = entry.Board()) {
      if (under(entry, board->Width(), board->Height(), X, Y)) board->MouseDown(Button, Shift, X, Y);
    } else if (SelfDrawnControl* control = entry.Control()) {
      if (under(entry, control->Width(), control->Height(), X, Y))
        control->MouseDown(Button, Shift, X - entry.X, Y - entry.Y);
    } else if (VectorShape* shape = entry.Shape()) {
      // A drawing gets the press with no hit test here, since it finds what it hits itself.
      shape->MouseDown(Button, Shift, X - entry.X, Y - entry.Y);
    }
  });
}

void TVCLObject::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  ForEachEntry([&](TVCLBoard& entry) {
    if (PageBoard* board = entry.Board()) {
      if (under(entry, board->Width(), board->Height(), X, Y)) board->MouseUp(Button, Shift, X, Y);
    } else if (SelfDrawnControl* control = entry.Control()) {
      if (under(entry, control->Width(), control->Height(), X, Y))
        control->MouseUp(Button, Shift, X - entry.X, Y - entry.Y);
    } else if (VectorShape* shape = entry.Shape()) {
      shape->MouseUp(Button, Shift, X - entry.X, Y - entry.Y);
    }
  });
}

bool TVCLObject::BoardOver(int X, int Y) const {
  for (const auto& entry : items_) {
    const PageBoard* board = entry->Board();
    // Walks items_ directly, without a hold, and skips hidden boards.
    if (board && board->Visible() && under(*entry, board->Width(), board->Height(), X, Y)) return true;
  }
  return false;
}

bool TVCLObject::MouseWheel(int WheelDelta, int X, int Y) {
  bool taken = false;
  ForEachEntry([&](TVCLBoard& entry) {
    SelfDrawnControl* control = entry.Control();
    // The first control under the point that reports scrolling keeps the wheel from the rest; one
    // that returns false lets a later control try.
    if (!taken && control && under(entry, control->Width(), control->Height(), X, Y))
      taken = control->MouseWheel(WheelDelta, X - entry.X, Y - entry.Y);
  });
  return taken;
}

void TVCLObject::Click() {
  // The point is the last MouseMove's, not the press's; the page view calls this right after
  // MouseDown.
  int X = LastX, Y = LastY;
  ForEachEntry([&](TVCLBoard& entry) {
    if (PageBoard* board = entry.Board()) {
      if (under(entry, board->Width(), board->Height(), X, Y)) board->AfterMouseDown();
    } else if (SelfDrawnControl* control = entry.Control()) {
      if (under(entry, control->Width(), control->Height(), X, Y)) control->Click();
    }
  });
}

void TVCLObject::KeyPress(char& Key) {
  ForEachEntry([&](TVCLBoard& entry) {
    // Every self-drawn control gets the key with no focus check, and Key is passed by reference,
    // so a change one control makes reaches the ones after it.
    if (SelfDrawnControl* control = entry.Control()) control->KeyPress(Key);
  });
}

void TVCLObject::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  ForEachEntry([&](TVCLBoard& entry) {
    if (SelfDrawnControl* control = entry.Control()) control->KeyDown(Key, Shift);
  });
}

void TVCLObject::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  ForEachEntry([&](TVCLBoard& entry) {
    if (SelfDrawnControl* control = entry.Control()) control->KeyUp(Key, Shift);
  });
}

void TVCLObject::Relayout() {
  ForEachEntry([&](TVCLBoard& entry) {
    // Entries not typed SELFCONTROL are skipped even if they hold a control.
    if (entry.TypeName != kTypeSelfControl) return;
    if (SelfDrawnControl* control = entry.Control()) control->Refresh();
  });
}

void TVCLObject::SetControlsVisible(std::string_view names, bool visible) {
  // One hold covers the whole name list, so a control's reaction cannot free entries still to be
  // visited.
  auto hold = Hold();
  for (std::string name = cutName(names); !name.empty(); name = cutName(names)) {
    VisitNamed(Walk(), &TVCLBoard::Name, name, [&](TVCLBoard& entry) {
      // The callback returns true for every entry; entries of other types are left as they are.
      if (entry.TypeName != kTypeSelfControl) return true;
      if (SelfDrawnControl* control = entry.Control()) control->SetVisible(visible);
      return true;
    });
  }
}

void TVCLObject::HideItems(std::string_view Names) { SetControlsVisible(Names, false); }

void TVCLObject::ShowItems(std::string_view Names) { SetControlsVisible(Names, true); }

void TVCLObject::EditKeyPress(TEdit& Sender, char& Key) {
  // Only Enter is acted on, and only when a handler is set.
  if (Key != '\r' || !OnEditEnter) return;
  auto hold = Hold();
  for (const auto& entry : items_) {
    if (entry->Window() != &Sender) continue;
    // The name is copied before raising; the hold keeps the entry itself alive should the handler
    // clear the list.
    std::string name = entry->Name;
    Raise(OnEditEnter, name);
    return;
  }
}

// TVGShap: pointer input of a vector shape: following, dragging, hovering and
// clicks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/sysutils.h"
#include "pageobjects/shapes/vgshap.h"
#include "platform/cursor.h"
#include "platform/eventguard.h"

namespace {

// Saturates a 64-bit result to the int range, so coordinate sums and differences near the int
// limits stop at the limit instead of wrapping.
int ClampToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An item whose SELFWIDTH and SELFHEIGHT add up to zero takes no part in following or hovering.
bool HasOwnSpace(const TSingleDrawItem& item) { return item.SELFWIDTH + item.SELFHEIGHT != 0; }

bool Follows(const TSingleDrawItem& item) { return item.MOUSEFOLLOWX || item.MOUSEFOLLOWY || item.MOUSEFOLLOWFULL; }

// Moves a coordinate by the whole pixels of the follow rest.
void FollowAxis(int& position, double& rest, double ratio, int delta) {
  // The rest keeps the fractions between moves. With ratio 0.4 and the pointer moving 3 pixels
  // right (delta -3), rest is -1.2, k is -1, the position grows by 1 and -0.2 is kept for the next
  // move.
  rest += ratio * delta;
  if (std::abs(rest) < 1) return;
  std::int64_t k = Round(rest);
  position = ClampToInt(position - k);
  rest -= static_cast<double>(k);
}

}  // namespace

// The delta is taken from the previous position before LastPointer is updated, so follow and drag
// both use the step of this one move.
void TVGShap::MouseMove(TShiftState, int X, int Y) {
  if (items_.Empty()) return;
  BusyScope busy(*this);
  RunShowingErrors([&] {
    const int dx = ClampToInt(std::int64_t{LastPointer.X} - X), dy = ClampToInt(std::int64_t{LastPointer.Y} - Y);
    LastPointer = {X, Y};
    Follow(X, Y, dx, dy);
    // A pressed, draggable hot item moves with the pointer, and hover is skipped so it stays hot
    // while dragged.
    if (hotItem_ && hotItem_->Pressed && hotItem_->CANDRAG) {
      hotItem_->X = ClampToInt(std::int64_t{hotItem_->X} - dx);
      hotItem_->Y = ClampToInt(std::int64_t{hotItem_->Y} - dy);
      Changed = true;
      RunDroppingErrors([this] { Repaint(); });
      return;
    }
    RunDroppingErrors([&] { Hover(X, Y); });
    // The hand cursor shows only over a hot item that has an ONCLICK.
    if (hotItem_) Current<CursorService>().SetCursor(hotItem_->ONCLICK.empty() ? crDefault : crHandPoint);
  });
}

// Walks from the last item to the first and skips hidden items and items with no own space. With
// the pointer at (100, 80), a full-follow item 40 wide and 20 high gets X 80 and Y 70.
void TVGShap::Follow(int x, int y, int dx, int dy) {
  std::vector<TSingleDrawItem*> items = ItemsNow();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    TSingleDrawItem& item = **it;
    if (!item.Visible() || !HasOwnSpace(item)) continue;
    if (item.MOUSEFOLLOWFULL) {
      // Centred on the pointer; repainted by the next tick.
      item.X = ClampToInt(std::int64_t{x} - item.WIDTH / 2);
      item.Y = ClampToInt(std::int64_t{y} - item.HEIGHT / 2);
      Changed = true;
      continue;
    }
    if (item.MOUSEFOLLOWX) FollowAxis(item.X, item.FollowRestX, item.MOUSEFOLLOWRATIO, dx);
    if (item.MOUSEFOLLOWY) FollowAxis(item.Y, item.FollowRestY, item.MOUSEFOLLOWRATIO, dy);
    if (item.MOUSEFOLLOWX || item.MOUSEFOLLOWY) Changed = true;
  }
  // Changed may have been set above, so Wake lets an idle timer start ticking to draw it.
  Wake();
}

void TVGShap::Hover(int x, int y) {
  const unsigned generation = generation_;
  std::vector<TSingleDrawItem*> items = ItemsNow();
  // The loop stops once the list was reloaded, because the remaining pointers belong to the
  // replaced items.
  for (auto it = items.rbegin(); it != items.rend() && !Reloaded(generation); ++it) {
    TSingleDrawItem& item = **it;
    if (!item.Visible() || !HasOwnSpace(item) || Follows(item)) continue;
    double wx = x, wy = y;
    item.Engine->ScreenToWorld(wx, wy);
    // Edges count as inside: a point at exactly SELFWIDTH still hits the item.
    if (wx >= 0 && wx <= item.SELFWIDTH && wy >= 0 && wy <= item.SELFHEIGHT) {
      if (&item == hotItem_) return;
      if (hotItem_) hotItem_->SetMouseIn(false);
      hotItem_ = &item;
      item.SetMouseIn(true);
      return;
    }
    // The hot item no longer under the pointer loses it, and items below it are still tried.
    if (&item == hotItem_) {
      item.SetMouseIn(false);
      hotItem_ = nullptr;
    }
  }
}

void TVGShap::MouseDown(TMouseButton, TShiftState, int, int) {
  // Only marks the press; dragging happens in MouseMove.
  if (!items_.Empty() && hotItem_) hotItem_->Pressed = true;
}

void TVGShap::MouseUp(TMouseButton, TShiftState, int, int) {
  if (items_.Empty() || !hotItem_) return;
  BusyScope busy(*this);
  RunShowingErrors([&] {
    TSingleDrawItem& item = *hotItem_;
    // Pressed is cleared before the checks, so a release ends a drag even when no click is sent.
    item.Pressed = false;
    if (!item.Visible() || item.IDNAME.empty() || item.ONCLICK.empty() || Name.empty()) return;
    // Where the last move was, in the item's own space.
    double mx = LastPointer.X, my = LastPointer.Y;
    item.Engine->ScreenToWorld(mx, my);
    std::string text = "CLICK " + item.ONCLICK + " " + Name + " " + item.IDNAME + " " + IntToStr(Round(mx)) + " " +
                       IntToStr(Round(my)) + " " + IntToStr(item.X) + " " + IntToStr(item.Y);
    SendOut(text);
  });
}

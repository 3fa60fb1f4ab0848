#pragma once
// The embedded objects of one page that are not form fields, in the order
// they were added: a later entry is drawn over an earlier one, and routing
// walks them in that order. The list gives the mouse to every entry under
// the pointer (all four edges count, no topmost-only rule), the keys to
// every self-drawn control, paints each entry that meets the visible band
// at the page's scroll offset, and moves, hides and shows entries by name.
//
// How the page view uses it: it adds the entries its object factory makes
// (AddItem, or MoveItem when HasItem finds the name); it passes pointer
// events in page coordinates (window y + scroll offset) and calls Click
// right after MouseDown; it calls Paint with its client size as the band,
// first for its back buffer, then again for its own canvas, on which window
// controls are placed and GIF pictures play; it calls Relayout after a size
// change and Clear when the page is replaced. While it runs anything an
// object's message started (a script run for a board's event), it holds
// the list busy (Hold) so that a Clear in there frees nothing under the
// running object.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/events.h"
#include "platform/mouse.h"
#include "platform/paintedbox.h"
#include "viewer/objects/deferredfree.h"
#include "viewer/objects/vclboard.h"

class TCanvas;
class TEdit;

class TVCLObject {
public:
  ~TVCLObject();

  // Raised with an edit entry's name when Enter is pressed in it.
  TSendMessage OnEditEnter;
  // The last pointer position given to MouseMove, in page coordinates.
  int LastX = 0;
  int LastY = 0;

  // Frees every entry; while the list is busy, once it is no longer.
  void Clear();
  // Appends the entry; an edit entry's Enter key is hooked to OnEditEnter.
  void AddItem(std::unique_ptr<TVCLBoard> Entry);
  // Exact names (case counts).
  bool HasItem(std::string_view Name) const;
  // Moves the first entry of that name; Width -1 keeps the object's width
  // (the entry records -1). Window controls follow at the next paint.
  void MoveItem(std::string_view Name, int X, int Y, int Width, int Height);

  int Count() const { return static_cast<int>(items_.size()); }
  TVCLBoard& Items(int Index) const { return *items_.at(static_cast<std::size_t>(Index)); }
  // The entries in page order, for a walk that asks for entry i at each
  // step: null past the last, and from the first step after the list was
  // replaced (Clear); an entry added meanwhile comes too. A walk that runs
  // anything holds the list (Hold).
  auto Walk() const {
    return [this, generation = generation_](std::size_t i) -> TVCLBoard* {
      return i < items_.size() && generation == generation_ ? items_[i].get() : nullptr;
    };
  }

  void Paint(const TPaintArea& Area, TCanvas& Canvas);
  // A board the point is not on loses its hover look.
  void MouseMove(TShiftState Shift, int X, int Y);
  // The pointer left the page: no object keeps its hover look.
  void MouseLeave();
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // A click at (LastX, LastY).
  void Click();
  // Whether a shown board lies over the point: the page text it hides
  // there takes no pointer.
  bool BoardOver(int X, int Y) const;
  // The wheel over the point goes to the self-drawn control under it;
  // true when that control scrolled.
  bool MouseWheel(int WheelDelta, int X, int Y);
  void KeyPress(char& Key);
  void KeyDown(std::uint16_t& Key, TShiftState Shift);
  void KeyUp(std::uint16_t& Key, TShiftState Shift);
  // Refreshes every self-drawn control.
  void Relayout();
  // Names separated by ":", case ignored; an empty name ends the list.
  // Only self-drawn controls are switched.
  void HideItems(std::string_view Names);
  void ShowItems(std::string_view Names);
  // The key-press hook of edit entries.
  void EditKeyPress(TEdit& Sender, char& Key);

  // Keeps the list busy while the hold lives (see above).
  [[nodiscard]] DeferredFree::Hold Hold() { return DeferredFree::Hold(retired_); }

private:
  template <class Visit>
  void ForEachEntry(Visit&& visit);
  void SetControlsVisible(std::string_view names, bool visible);

  std::vector<std::unique_ptr<TVCLBoard>> items_;
  // The first entry of each name, so that placing a page's objects takes
  // time in proportion to their number (an entry's name is set before it
  // is added and never changes).
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view Name) const { return std::hash<std::string_view>{}(Name); }
  };
  std::unordered_map<std::string, TVCLBoard*, NameHash, std::equal_to<>> firstByName_;
  // Counts Clears, so that a walk stops when its list was replaced.
  std::uint64_t generation_ = 0;
  DeferredFree retired_;
};

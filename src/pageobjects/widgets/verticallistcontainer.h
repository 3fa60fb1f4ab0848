#pragma once
// A vertical stack of collapsible item groups, the widget behind a scene's
// tool groups. It paints into a bitmap of its own, drawn on the host canvas
// at (Left, Top), takes the scene's mouse events in scene coordinates, asks
// its host for icons by name and sends the click texts of items. A
// self-drawn scroll bar appears at the right edge when the groups are
// taller than the stack.
//
// Group list text (LoadSpec): groups separated by "|", each
// "CAPTION:caption;" with optional "CAPTIONCOLOR:colour;" and
// "EXTENDED:FALSE;" (the group starts collapsed), then items as pairs
// "NAME:text;", "CLICK:text;", "ICON:name;" three to an item, in any order;
// "NULL" is empty. A ":" inside a value is written "?": icons get it back
// here, click texts at the host.
//
// Replacement text (ReplaceGroup): "CAPTION=caption;" with an optional
// "CAPTIONCOLOR=colour;", then name=value pairs that may be quoted and are
// separated by ";" or blanks, three to an item.
//
// A click text names what runs: the clicks go out with no more than the
// rights of the texts that the stack was given (TextRights), each of which
// has the rights in force where it was given.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/colors.h"
#include "base/events.h"
#include "base/pagerights.h"
#include "pageobjects/widgets/selfcontainer.h"
#include "pageobjects/widgets/selfscrollbar.h"
#include "platform/bitmap.h"
#include "platform/mouse.h"
#include "platform/timer.h"

class TCanvas;

class TVerticalListContainer {
public:
  TVerticalListContainer();
  ~TVerticalListContainer();
  TVerticalListContainer(const TVerticalListContainer&) = delete;
  TVerticalListContainer& operator=(const TVerticalListContainer&) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int ScrollOffset() const { return scrollOffset_; }
  int ContentHeight() const { return contentHeight_; }
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  TSelfContainer& Group(int index) const { return *groups_.at(static_cast<std::size_t>(index)); }
  const TBitmap& Bitmap() const { return bitmap_; }
  // None until the groups first outgrow the stack.
  const TselfScrollBar* ScrollBar() const { return scrollBar_.get(); }

  void SetLeft(int Left);
  void SetTop(int Top);
  void SetWidth(int Width);
  void SetHeight(int Height);
  void SetColor(TColor Color);
  // A gradient stop list for the background; empty: solid Color.
  void SetFillDefs(const std::string& FillDefs);
  // The host canvas (not owned); the stack paints on it when set.
  void SetCanvas(TCanvas* Canvas);

  // Appends the groups of a group list text and paints. A colour that cannot
  // be read throws EConvertError; the groups made before it stay.
  void LoadSpec(const std::string& Text);
  // A group of the "=" form of items; an empty text makes a group without
  // items.
  TSelfContainer& AddGroup(const std::string& Caption, const std::string& ItemText, TColor CaptionColor);
  // Rebuilds the group at a 0-based index from a replacement text; nothing
  // for an index outside the list or an empty text.
  void ReplaceGroup(int Index, const std::string& Text);

  void DrawTo(TCanvas& Canvas) const;
  void Paint();
  // Scene coordinates. Presses and releases go to the scroll bar only.
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseLeave();
  void Click();
  // Scrolls the stack by one line when it has more than it shows and the
  // point lies over it; false when it took nothing.
  bool MouseWheel(int WheelDelta, int X, int Y);

  TSendOut OnSendOut;
  TGetImage OnImageRequest;
  // Raised after a paint when there is no host canvas.
  std::function<void()> OnChange;

private:
  void AddItems(TSelfContainer& group, std::string_view items);
  void ReadReplacement(TSelfContainer& group, const std::string& text);
  void RequestIcon(const std::string& Name, std::unique_ptr<TBitmap>& Bitmap);
  void ForwardClick(std::string& Text);
  void ScrollTo(int Pos);
  int GroupWidth() const { return contentHeight_ > height_ ? width_ - 35 : width_ - 25; }
  // Places the groups in a column below each other; gives the column's
  // height.
  int PlaceGroups();
  void PlaceScrollBar();

  TBitmap bitmap_;
  // Lent to the scroll bar when it is made.
  std::unique_ptr<TTimer> timer_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TColor color_ = clWhite;
  std::string fillDefs_;
  std::vector<std::unique_ptr<TSelfContainer>> groups_;
  TSelfContainer* hotGroup_ = nullptr;
  std::unique_ptr<TselfScrollBar> scrollBar_;
  int contentHeight_ = 0;
  int scrollOffset_ = 0;
  bool painting_ = false;
  TCanvas* canvas_ = nullptr;
  TextRights textRights_;
};

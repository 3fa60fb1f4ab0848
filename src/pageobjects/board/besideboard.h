#pragma once
// The comment pane beside a page board: it lays page mark-up out into a
// bitmap of its own (the comment of the current move, exercise feedback,
// texts a page script puts there) and draws that bitmap on a canvas its
// owner lends. The text is shown only: the flow has no object factory, no
// links and no page blocks wired, so comment text can never start an
// action. The pane is usable once both sizes are positive.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "script/values/textbudget.h"

class TBitmap;
class TCanvas;
class TLinePropertyList;
class TSimpleCellItem;

class TBesideBoard {
public:
  TBesideBoard();
  ~TBesideBoard();
  TBesideBoard(const TBesideBoard&) = delete;
  TBesideBoard& operator=(const TBesideBoard&) = delete;

  // The picture changed; the owner repaints the pane.
  std::function<void()> OnChange;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  // Offsets from the origin the owner paints at.
  void SetLeft(int value) { left_ = value; }
  void SetTop(int value) { top_ = value; }
  // The bitmap is made when the pane is first shown or given a text, once
  // both sizes are positive, and anew when a size changes after that: a
  // page of many boards holds no pixels for the panes it never shows.
  void SetWidth(int value);
  void SetHeight(int value);

  // Empties the pane / lays a mark-up text out in it; each replaces the
  // whole content and fires OnChange. Both do nothing before the pane has
  // its bitmap, which it gets once both sizes are positive. Mark-up that
  // cannot be read to its end shows what was made of it. What the text
  // makes comes out of the scripts' text budget: a text that would pass it
  // shows what was made before, and SetText then throws the budget's script
  // error.
  void Clear();
  void SetText(std::string_view text);

  // Paints the pane at (x + Left, y + Top); nothing before the first Clear
  // or SetText.
  void PaintTo(int x, int y, TCanvas& canvas);

  const TBitmap* Bitmap() const { return bitmap_.get(); }
  const TSimpleCellItem* TextCell() const { return cell_.get(); }

private:
  // Makes the bitmap when it is missing and both sizes are positive;
  // whether there is one.
  bool EnsureBitmap();
  void MakeBitmap();
  bool PrepareCell(int indent);
  void Changed();
  // The flow's OnHold; a refusal is kept for SetText.
  void Hold(std::int64_t bytes);

  int width_ = 0;
  int height_ = 0;
  int left_ = 0;
  int top_ = 0;
  std::unique_ptr<TBitmap> bitmap_;
  std::unique_ptr<TLinePropertyList> lines_;
  // Declared before the flow, which gives its bytes back when it goes.
  TextLease held_;
  std::exception_ptr refusal_;
  std::unique_ptr<TSimpleCellItem> cell_;
};

#pragma once
// A scroll bar that is no window: it paints into a bitmap of its own, which
// its owner draws onto its own surface, and it takes the owner's mouse
// events in the owner's coordinates. It reports scrolling through OnScroll
// with a code and a position in content units, and repeats line and page
// steps every 80 ms while a button is held, on a timer that the owner lends
// it (the bar owns it from then on).
//
// Position is the thumb's offset in pixels from the end of the first arrow
// square; Scale turns pixels of the track into content units. The track is
// the bar's length less the two arrow squares, whose side is the bar's
// thickness T (Width for a vertical bar, Height for a horizontal one).
//
// The usual set-up by an owner, on every repaint: SetMax(0); SetSmallStep;
// SetPageSize(view size); SetVertical; SetLeft, SetTop; SetHeight (or
// SetWidth) to the view size; SetMax(content size); SetPosition to keep the
// old place; DrawTo. SetTimer and OnScroll once.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/bitmap.h"
#include "platform/timer.h"

class TCanvas;

class TselfScrollBar {
public:
  // Codes of OnScroll.
  enum : std::uint8_t { scLineBack = 0, scLineForward = 1, scPageBack = 2, scPageForward = 3, scThumb = 4 };
  // Zones of HitTest.
  enum : std::uint8_t { zFirstArrow = 0, zTrackBefore = 1, zThumb = 2, zTrackAfter = 3, zSecondArrow = 4, zNone = 5 };
  static constexpr int kRepeatMs = 80;

  TselfScrollBar();
  ~TselfScrollBar();
  TselfScrollBar(const TselfScrollBar&) = delete;
  TselfScrollBar& operator=(const TselfScrollBar&) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Max() const { return max_; }
  // The thumb length in pixels once a content size is set; 0: T - 4.
  int PageSize() const { return pageSize_; }
  int Position() const { return position_; }
  int MaxPosition() const { return maxPosition_; }
  // Content units that one arrow step scrolls.
  int SmallStep() const { return smallStep_; }
  double Scale() const { return scale_; }
  // Round(Position × Scale): where the content stands, as reported.
  int ContentPos() const;
  bool IsVertical() const { return vertical_ == 1; }
  bool Pressed() const { return pressed_; }
  std::uint8_t Zone() const { return zone_; }
  const TTimer* Timer() const { return timer_.get(); }
  const TBitmap& Bitmap() const { return bitmap_; }

  // The place on the owner's surface; no repaint.
  void SetLeft(int n) { left_ = n; }
  void SetTop(int n) { top_ = n; }
  void SetWidth(int n);
  void SetHeight(int n);
  // 1 is vertical, any other value horizontal; a change swaps the sides.
  void SetVertical(std::uint8_t flag);
  // The view size in content units; kept in pixels once a scale is known.
  void SetPageSize(int n);
  // The content size; 0 clears the scale, so that the bar stops painting.
  void SetMax(int n);
  // Clamped to 0 .. MaxPosition.
  void SetPosition(int n);
  void SetSmallStep(int n);
  // Takes the owner's timer: disabled, 80 ms, each tick one Step.
  void SetTimer(std::unique_ptr<TTimer> timer);
  // The usual set-up from SetMax(0) to SetMax(content) for a vertical bar
  // along the right edge of a view `viewWidth` × `viewHeight` over content
  // `contentHeight` high; the position is left to the owner.
  void FitRightEdge(int viewWidth, int viewHeight, int contentHeight);
  // The same, with the thumb kept at its relative place when the content
  // changes its height.
  void FitRightEdgeKeepingPlace(int viewWidth, int viewHeight, int contentHeight);

  void DrawTo(TCanvas& canvas) const;
  // Points in the owner's coordinates.
  void MouseMove(int X, int Y);
  void MouseDown();
  void MouseUp();
  // One step for the zone of the last move.
  void Step();
  // What an arrow does: one small step forward or back (the wheel's too).
  void StepLine(bool forward);
  // The thumb to the end, reported as a line forward.
  void ScrollToEnd();
  std::uint8_t HitTest(int X, int Y) const;

  // Sender, code and Round(Position × Scale).
  std::function<void(TselfScrollBar& Sender, std::uint8_t Code, int& Pos)> OnScroll;

private:
  int Thickness() const { return IsVertical() ? width_ : height_; }
  int Length() const { return IsVertical() ? height_ : width_; }
  int Track() const { return Length() - 2 * Thickness(); }
  int ThumbLength() const { return pageSize_ != 0 ? pageSize_ : Thickness() - 4; }
  void Report(std::uint8_t code);
  void NewBitmap();
  void Paint();

  TBitmap bitmap_;
  int lastX_ = 0;
  int lastY_ = 0;
  bool pressed_ = false;
  int left_ = 0;
  int top_ = 0;
  int width_ = 16;
  int height_ = 100;
  int max_ = 100;
  int pageSize_ = 0;
  int position_ = 0;
  int smallStep_ = 19;
  std::uint8_t vertical_ = 1;
  double scale_ = 0;
  int maxPosition_ = 0;
  std::uint8_t zone_ = zNone;
  std::unique_ptr<TTimer> timer_;
};

#pragma once
// A small panel that floats over the page view, showing a picture that
// scripts draw into it. The user drags it by its picture: it follows the
// mouse from a press until the release, which reports the point released
// (in the view's coordinates) to the owner.
#include <functional>
#include <memory>

#include "base/colors.h"
#include "platform/mouse.h"

class TBitmap;
class TImage;
class TPanel;
class TWinControl;

class FloatingPanel {
public:
  // Made hidden, as a child of `Parent`.
  explicit FloatingPanel(TWinControl& Parent);
  ~FloatingPanel();
  FloatingPanel(const FloatingPanel&) = delete;
  FloatingPanel& operator=(const FloatingPanel&) = delete;

  // A drag has ended at that point of the parent; wired by the owner.
  std::function<void(int X, int Y)> OnDrop;

  bool Visible() const;
  void SetVisible(bool Visible);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  TColor Color() const;
  void SetLeft(int Value);
  void SetTop(int Value);
  void SetWidth(int Value);
  void SetHeight(int Value);
  void SetBounds(int Left, int Top, int Width, int Height);

  // A control's picture as the panel's picture: the panel turns white and
  // the picture is sized to the panel before it is drawn.
  void ShowPicture(const TBitmap& Picture);
  // Draws a picture at the top left of the panel's picture as it is.
  void DrawPicture(const TBitmap& Picture);
  // The picture that the user presses on to drag the panel.
  TImage& Image() { return *image_; }

  // Repaints the panel when it shows, after the page under it was painted.
  void Refresh();
  // The page under a shown panel was scrolled by `Delta` pixels (down when
  // positive); the panel keeps its place on the page.
  void ScrollBy(int Delta);

private:
  void Press(TMouseButton Button, int X, int Y);
  void Drag(int X, int Y);
  void Release();

  std::unique_ptr<TPanel> panel_;
  // Declared after the panel, its parent, so that it goes first.
  std::unique_ptr<TImage> image_;
  bool dragging_ = false;
  int grabX_ = 0;
  int grabY_ = 0;
};

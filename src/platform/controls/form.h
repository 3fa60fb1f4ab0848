#pragma once
// A top-level window: the one control that shows on the screen without a
// parent; hidden until shown. Its bounds are its client area's place on
// the screen; other controls go into it with SetParent.
//
// ShowModal shows the form and keeps the user to it until ModalResult is
// set (a handler sets it, typically a button's; closing the window or
// freeing the form gives mrCancel; hiding it by the program gives mrNone);
// then the form hides and ShowModal gives the result.
#include <functional>
#include <string>

#include "base/colors.h"
#include "platform/controls/wincontrol.h"

// Answers of a modal form, as the class library numbers them.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// poScreenCenter: ShowModal puts the form in the middle of the screen.
enum TPosition { poDesigned, poScreenCenter };

enum TWindowState { wsNormal, wsMaximized };

// The desktop's frame around a form's client area, title bar included, in
// pixels on each side.
struct TFrameExtents {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// Asked before the form closes; CanClose := false keeps it open.
using TCloseQueryEvent = std::function<void(bool& CanClose)>;

class TForm : public TWinControl {
public:
  TForm();

  // GBK.
  std::string Caption() const;
  void SetCaption(const std::string& Caption);

  TPosition Position() const { return position_; }
  void SetPosition(TPosition Position) { position_ = Position; }

  // bsNone: a window without the desktop's frame and title bar.
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Style);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState State);
  // The smallest size the user may give a sizeable form (0: no limit).
  void SetMinimumSize(int Width, int Height);
  // The frame that the desktop puts around the shown form; none where the
  // desktop has not framed it (yet) or frames nothing.
  TFrameExtents FrameExtents() const;

  // Closes the form as the desktop's close button does: OnCloseQuery may
  // refuse; otherwise the form hides. True when it closed.
  bool Close();
  TCloseQueryEvent OnCloseQuery;

  // The form became the window the user works in, or stopped being it.
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  // A press of the mouse on the form's frame or title bar, after the
  // desktop has handled it. Only desktops that tell programs of such
  // presses raise it; a press on the frame of a window that is not the
  // active one raises OnActivate in any case.
  TNotifyEvent OnFramePress;

  int ShowModal();
  // True while ShowModal runs.
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int ModalResult);

  // Keeps the window above the other windows of the desktop.
  void SetStayOnTop(bool StayOnTop);
  // Pixels of this colour let the desktop through; the window's shape is
  // taken from what it shows by UpdateShape, to be called after drawing.
  void SetTransparentColor(TColor Color);
  void UpdateShape();
  // Whether the desktop shows through the window at the client point.
  bool ShowsThrough(int X, int Y) const;

  // Lets the desktop move the window with the mouse for as long as the
  // left button stays down, as dragging a title bar does; called from the
  // press of that button.
  void BeginMove();

private:
  TPosition position_ = poDesigned;
  TBorderStyle borderStyle_ = bsSizeable;
  bool modal_ = false;
  int modalResult_ = mrNone;
};

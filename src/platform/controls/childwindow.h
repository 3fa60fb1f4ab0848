#pragma once
// A window inside another control, as the embedded windows of the reader
// are: the desktop draws no title bar on such a window, so this control
// draws its own frame and caption bar (with the caption text and a close
// button), shows the caption active or inactive, lets the caption drag
// the window, keeps the window above its siblings when asked, and fades
// it to a see-through level. Child controls go into the client area
// inside the frame and the caption bar.
//
// bsNone has neither frame nor caption bar; bsSingle a thin frame;
// bsSizeable a wider frame. A tool window has a lower caption bar.
#include <string>

#include "base/geometry.h"
#include "platform/controls/form.h"

class TChildWindow : public TWinControl {
public:
  static constexpr int kCaptionHeight = 20;
  static constexpr int kToolCaptionHeight = 15;
  static constexpr int kSingleFrame = 1;
  static constexpr int kSizeableFrame = 3;

  TChildWindow();

  // GBK.
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& Caption);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Style);
  bool ToolWindow() const { return toolWindow_; }
  void SetToolWindow(bool Tool);
  // The caption bar's look: active (the window the user works in) or not.
  bool ActiveCaption() const { return activeCaption_; }
  void SetActiveCaption(bool Active);
  bool StayOnTop() const { return stayOnTop_; }
  void SetStayOnTop(bool OnTop);
  // 255 opaque; levels outside 0..255 are taken as the nearest end.
  int AlphaBlendValue() const { return alpha_; }
  void SetAlphaBlendValue(int Level);

  // As the close button does: OnCloseQuery may refuse; otherwise the
  // window hides. True when it closed.
  bool Close();
  TCloseQueryEvent OnCloseQuery;
  // A press on the caption bar, after the window took the active look.
  TNotifyEvent OnCaptionPress;

  // In the window's own coordinates; empty without a caption bar.
  TRect CaptionRect() const;
  TRect CloseButtonRect() const;
  // The frame's width on each side.
  int FrameWidth() const;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  // Places the client area and draws the frame anew.
  void ChromeChanged();

  std::string caption_;
  TBorderStyle borderStyle_ = bsSizeable;
  bool toolWindow_ = false;
  bool activeCaption_ = false;
  bool stayOnTop_ = false;
  int alpha_ = 255;
  bool dragging_ = false;
  TPoint dragFrom_{};
};

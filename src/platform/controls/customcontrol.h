#pragma once
// A control that draws itself: it owns a canvas on a back buffer of its
// client size, and its virtual Paint draws on that canvas whenever the
// control needs painting (shown, resized, enabled or disabled, Invalidate,
// Repaint). What is
// drawn on the canvas at any other time shows as soon as the event loop
// runs, without a Paint. Optional window scroll bars report the class
// library's scroll codes to VScroll and HScroll; like the system's bars,
// they never move by themselves: the handler sets the new position.
#include "platform/bitmap.h"
#include "platform/controls/scrollbars.h"
#include "platform/controls/wincontrol.h"

class TCanvas;

class TCustomControl : public TWinControl {
public:
  TCustomControl();
  ~TCustomControl() override;

  TCanvas& Canvas() { return buffer_.Canvas(); }
  // The colour new parts of the back buffer start with.
  TColor Color() const { return color_; }
  void SetColor(TColor Color) { color_ = Color; }

  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Style);
  // Windows semantics: Page > 0 lets the position run from Min to
  // Max - Page + 1; DisableNoScroll greys a bar that has nothing to scroll.
  void SetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info);
  void SetScrollRange(TScrollBarKind Bar, int Min, int Max);
  int ScrollPos(TScrollBarKind Bar) const;
  void SetScrollPos(TScrollBarKind Bar, int Pos);

protected:
  virtual void Paint();
  // Pos: the thumb's position for scTrack and scPosition, the bar's
  // position otherwise; all 32 bits of it.
  virtual void VScroll(TScrollCode Code, int Pos);
  virtual void HScroll(TScrollCode Code, int Pos);

private:
  friend struct ControlAccess;
  void FitBuffer();

  TBitmap buffer_;
  TColor color_ = clBtnFace;
  TScrollStyle scrollBars_ = ssNone;
};

#pragma once
// A control that holds child controls, takes the input focus and gets the
// keys while it has it. KeyDown, KeyUp, KeyPress, DoEnter and DoExit are
// virtual and raise the matching On... event by default.
#include <cstdint>
#include <vector>

#include "platform/controls/control.h"

// The frame of edits, memos and forms: none, or a single line (a form
// with bsSingle has the desktop's window frame and keeps its size; with
// bsSizeable the user may resize it too).
enum TBorderStyle { bsNone, bsSingle, bsSizeable };

class TWinControl : public TControl {
public:
  // Children still inside leave with the parent's window (they stay the
  // holders' to free).
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(children_.size()); }
  TControl& Controls(int index) const { return *children_.at(static_cast<std::size_t>(index)); }

  void SetFocus();
  bool Focused() const;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

protected:
  using TControl::TControl;

  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();

private:
  friend class TControl;
  friend struct ControlAccess;
  // Children with alClient take the client area.
  void AlignControls();

  std::vector<TControl*> children_;
};

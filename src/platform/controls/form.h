#pragma once
// A top-level window: the one control that shows on the screen without a
// parent; hidden until shown. Its bounds are its client area's place on
// the screen; other controls go into it with SetParent.
//
// ShowModal shows the form and keeps the user to it until ModalResult is
// set (a handler sets it, typically a button's; closing the window sets
// mrCancel); then the form hides and ShowModal gives the result.
#include <string>

#include "platform/controls/wincontrol.h"

// Results of a modal form, equal to the message box answers.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// poScreenCenter: ShowModal puts the form in the middle of the screen.
enum TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
public:
  TForm();

  // GBK.
  std::string Caption() const;
  void SetCaption(const std::string& Caption);

  TPosition Position() const { return position_; }
  void SetPosition(TPosition Position) { position_ = Position; }

  int ShowModal();
  // True while ShowModal runs.
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int ModalResult);

private:
  TPosition position_ = poDesigned;
  bool modal_ = false;
  int modalResult_ = mrNone;
};

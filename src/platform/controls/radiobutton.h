#pragma once
// A radio button. Radio buttons with the same parent form one group:
// checking one unchecks the others.
#include "platform/controls/buttoncontrol.h"

class TRadioButton : public TButtonControl {
public:
  TRadioButton();
  bool Checked() const;
  void SetChecked(bool Checked);
};

#pragma once
// A check box; a click toggles it before OnClick.
#include "platform/controls/buttoncontrol.h"

class TCheckBox : public TButtonControl {
public:
  TCheckBox();
  bool Checked() const;
  void SetChecked(bool Checked);
};

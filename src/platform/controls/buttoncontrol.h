#pragma once
// What push buttons, check boxes and radio buttons share: a caption, and
// OnClick after a click or the key that presses the button.
#include <string>

#include "platform/controls/wincontrol.h"

class TButtonControl : public TWinControl {
public:
  // GBK.
  std::string Caption() const;
  void SetCaption(const std::string& Caption);

protected:
  using TWinControl::TWinControl;
};

#pragma once
// A top-level window: the one control that shows on the screen without a
// parent; hidden until shown. Its bounds are its client area's place on
// the screen; other controls go into it with SetParent.
#include <string>

#include "platform/controls/wincontrol.h"

class TForm : public TWinControl {
public:
  TForm();

  // GBK.
  std::string Caption() const;
  void SetCaption(const std::string& Caption);
};

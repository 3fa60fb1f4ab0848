#pragma once
// A framed area with a caption on its frame that holds other controls.
// Children are placed from its top-left corner; its client area, which
// alClient children fill, lies inside the frame and below the caption.
#include <string>

#include "platform/controls/wincontrol.h"

class TGroupBox : public TWinControl {
public:
  TGroupBox();

  // GBK.
  std::string Caption() const;
  void SetCaption(const std::string& Caption);
};

#pragma once
// A text that names another control; it fits its size to its caption.
#include <string>

#include "platform/controls/control.h"

class TLabel : public TControl {
public:
  TLabel();

  // GBK.
  std::string Caption() const;
  void SetCaption(const std::string& Caption);
};

#pragma once
// A push button.
#include "platform/controls/buttoncontrol.h"

class TButton : public TButtonControl {
public:
  TButton();
};

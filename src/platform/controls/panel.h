#pragma once
// A plain area in one colour that holds other controls.
#include "base/colors.h"
#include "platform/controls/wincontrol.h"

class TPanel : public TWinControl {
public:
  TPanel();
  TColor Color() const { return color_; }
  void SetColor(TColor Color);

private:
  TColor color_ = clBtnFace;
};

#pragma once
// Pressing the setup windows' skinned buttons as a person does: the mouse
// moves onto the button, which shows its hover picture, then clicks there.
#include "platform/controls/image.h"
#include "platform/controls/simulatedinput.h"
#include "platform/controls/wincontrol.h"
#include "setup/imagebutton.h"

inline void Press(TImageButton& button) {
  TImage& normal = button.Normal();
  const TPoint middle{normal.Left() + normal.Width() / 2, normal.Top() + normal.Height() / 2};
  simulate::Move(*normal.Parent(), middle);
  simulate::Click(*normal.Parent(), middle);
}

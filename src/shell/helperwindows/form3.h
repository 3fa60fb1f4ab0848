#pragma once
// The wait window: a bar that a 300 ms timer moves on by 5 each tick; the
// window hides itself on the 20th tick.
#include "platform/controls/form.h"
#include "platform/controls/progressbarcontrol.h"
#include "platform/timer.h"

class TForm3 : public TForm {
public:
  TForm3();
  void Timer1Timer();

  TProgressBarControl ProgressBar1;
  TTimer Timer1;

private:
  int ticks_ = 0;
};

#pragma once
// The installer's progress bar: a smooth bar from 0 to 100 in the skin's
// colours, drawn by itself.
#include "platform/controls/customcontrol.h"

class TSkinProgressBar : public TCustomControl {
public:
  TSkinProgressBar();

  int Position() const { return position_; }
  // Kept between 0 and 100.
  void SetPosition(int Position);

protected:
  void Paint() override;

private:
  int position_ = 0;
};

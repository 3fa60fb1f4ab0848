#pragma once
// The progress bar control: a smooth bar from 0 to 100, which downloaders
// move through the TProgressBar interface.
#include "platform/controls/control.h"
#include "platform/progressbar.h"

class TProgressBarControl : public TControl, public TProgressBar {
public:
  TProgressBarControl();

  int Position() const;
  void SetPosition(int percent) override;
};

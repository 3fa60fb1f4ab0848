#pragma once
// The help window and the pop-up windows of pages: windows of their own
// on the desktop, centred when made, with a fixed single frame.
#include "shell/docwindow.h"

class TForm5 : public TTopDocWindow {
public:
  static constexpr int kClientWidth = 396;
  static constexpr int kClientHeight = 340;
  TForm5();
};

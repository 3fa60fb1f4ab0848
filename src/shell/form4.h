#pragma once
// The hint window: one window that shows a page at the mouse cursor.
#include "shell/docwindow.h"

class TForm4 : public TTopDocWindow {
public:
  static constexpr int kWidth = 358;
  static constexpr int kHeight = 526;
  TForm4();
  // Loads a page and puts the window's corner just above and left of the
  // cursor; the page shows the window ("VISIBLE").
  void LoadDocument(const std::string& Text) override;
};

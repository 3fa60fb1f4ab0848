#pragma once
// A screen for tests: fixed values that the test sets.
#include "platform/screen.h"

class FixedScreen : public ScreenService {
public:
  int width = 1024;
  int height = 768;
  ScreenPoint cursor;

  int Width() override { return width; }
  int Height() override { return height; }
  // The desktop's panels, which windows leave free.
  int panelHeight = 0;

  ScreenPoint CursorPos() override { return cursor; }
  ScreenArea WorkArea() override { return {0, 0, width, height - panelHeight}; }
  void SetCursorPos(int x, int y) override { cursor = {x, y}; }
};

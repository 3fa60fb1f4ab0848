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
  ScreenPoint CursorPos() override { return cursor; }
  void SetCursorPos(int x, int y) override { cursor = {x, y}; }
};

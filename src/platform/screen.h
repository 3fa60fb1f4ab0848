#pragma once
// The screen service: the size of the primary screen and the position of
// the mouse cursor on it, read at the moment of asking, and the cursor
// moved. Programs use the
// Qt service; tests install a fixed one.
#include "base/service.h"

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

class ScreenService {
public:
  virtual ~ScreenService() = default;
  virtual int Width() = 0;
  virtual int Height() = 0;
  virtual ScreenPoint CursorPos() = 0;
  // Moves the mouse cursor to the screen point; nothing where the platform
  // cannot (the offscreen platform).
  virtual void SetCursorPos(int x, int y) = 0;

  // The Qt service; it answers 0 while no GUI application exists.
  static ScreenService& Fallback();
};

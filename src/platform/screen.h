#pragma once
// The screen service: the size of the primary screen and the position of
// the mouse cursor on it, read at the moment of asking. Programs use the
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

  // The Qt service; it answers 0 while no GUI application exists.
  static ScreenService& Fallback();
};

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

// A place on the screen: its top left corner and size.
struct ScreenArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class ScreenService {
public:
  virtual ~ScreenService() = default;
  virtual int Width() = 0;
  virtual int Height() = 0;
  virtual ScreenPoint CursorPos() = 0;
  // The part of the screen that windows may take: the screen less the
  // desktop's panels. Where nothing tells, the whole screen.
  virtual ScreenArea WorkArea() { return {0, 0, Width(), Height()}; }
  // Moves the mouse cursor to the screen point; nothing where the platform
  // cannot (the offscreen platform).
  virtual void SetCursorPos(int x, int y) = 0;

  // The Qt service; it answers 0 while no GUI application exists.
  static ScreenService& Fallback();
};

#pragma once
// The screen service: the size of the primary screen and the position of
// the mouse cursor on it, read at the moment of asking. Programs use the
// Qt service; tests install a fixed one.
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
};

// The service in use: the Qt service unless a test installed another. The
// Qt service answers 0 while no GUI application exists.
ScreenService& Screen();

class ScopedScreen {
public:
  explicit ScopedScreen(ScreenService& service);
  ~ScopedScreen();
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
  ScreenService* previous_;
};

#pragma once
// The driver of a frame animation: a timer that, on each tick, draws the
// picture loaded at the previous tick into its image control and loads the
// next frame's picture, with that frame's delay as the next interval. A
// frame is a line "delay;picture name". Everything runs on the
// user-interface thread; the driver has no thread of its own.
#include <functional>
#include <string>
#include <vector>

#include "base/events.h"
#include "platform/bitmap.h"
#include "platform/timer.h"

class TImage;

class TAnimateThread {
public:
  explicit TAnimateThread(TImage& Box);

  // The text is trimmed and split into lines, one frame each; the frame
  // number stays.
  void SetFrames(const std::string& Text);
  void StartTimer();
  void StopTimer();
  void FrameTimer();
  void DrawFrame();

  TImage& Box;
  TTimer Timer;
  std::vector<std::string> Frames;
  int Current = 0;
  TBitmap Bitmap;
  bool Transparent = false;
  bool Loop = true;
  TGetImage OnGetImage;
  // A frame has been drawn into the box.
  std::function<void()> OnDrawn;
};

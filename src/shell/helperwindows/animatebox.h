#pragma once
// The image control that plays a frame animation through its driver.
#include <memory>
#include <string>

#include "platform/controls/image.h"
#include "shell/helperwindows/animatethread.h"

class TAnimateBox : public TImage {
public:
  TAnimateBox();

  void SetFrames(const std::string& Text);
  void Pause() { Driver.StopTimer(); }
  void Resume() { Driver.StartTimer(); }
  void SetLoop(bool Loop);
  void SetTransparent(bool Transparent);
  // Setting it also sets the driver's.
  void SetOnGetImage(TGetImage OnGetImage) { Driver.OnGetImage = std::move(OnGetImage); }

  std::string FrameList;
  bool Loop = true;
  bool Transparent = false;
  TAnimateThread Driver{*this};
};

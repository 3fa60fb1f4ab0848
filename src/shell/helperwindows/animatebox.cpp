#include "shell/helperwindows/animatebox.h"

TAnimateBox::TAnimateBox() = default;

void TAnimateBox::SetFrames(const std::string& Text) {
  FrameList = Text;
  Driver.SetFrames(Text);
}

void TAnimateBox::SetLoop(bool Loop) {
  if (Loop == this->Loop) return;
  this->Loop = Loop;
  Driver.Loop = Loop;
}

void TAnimateBox::SetTransparent(bool Transparent) {
  if (Transparent == this->Transparent) return;
  this->Transparent = Transparent;
  Driver.Transparent = Transparent;
}

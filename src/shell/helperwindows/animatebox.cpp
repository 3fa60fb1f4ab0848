/*
 * Keeps the box's frame list, loop and transparency settings and hands each to its animation
 * driver; the loop and transparency setters pass a value on only when it changed.
 */
#include "shell/helperwindows/animatebox.h"
#include "base/setifchanged.h"

TAnimateBox::TAnimateBox() = default;

void TAnimateBox::SetFrames(const std::string& Text) {
  FrameList = Text;
  Driver.SetFrames(Text);
}

void TAnimateBox::SetLoop(bool Loop) {
  if (!SetIfChanged(this->Loop, Loop)) return;
  Driver.Loop = Loop;
}

void TAnimateBox::SetTransparent(bool Transparent) {
  if (!SetIfChanged(this->Transparent, Transparent)) return;
  Driver.Transparent = Transparent;
}

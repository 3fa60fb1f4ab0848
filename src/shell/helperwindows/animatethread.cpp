/*
 * Plays a frame animation on a timer. SetFrames parses the frame lines. Each tick draws the bitmap
 * that was loaded on the tick before, then reads the current frame's delay, loads its picture
 * through OnGetImage and starts the timer again.
 */
#include "shell/helperwindows/animatethread.h"

#include "base/sysutils.h"
#include "platform/canvas.h"
#include "platform/controls/image.h"

TAnimateThread::TAnimateThread(TImage& Box) : Box(Box) {
  Timer.SetEnabled(false);
  Timer.SetOnTimer([this] { FrameTimer(); });
}

// An empty or all-blank text leaves no frames; a blank line between other lines stays a frame, and
// its delay then fails to parse.
void TAnimateThread::SetFrames(const std::string& Text) {
  Frames.clear();
  const std::string text = Trim(Text);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    Frames.push_back(std::move(line));
    start = end + 1;
  }
}

void TAnimateThread::StartTimer() { Timer.SetEnabled(true); }

void TAnimateThread::StopTimer() { Timer.SetEnabled(false); }

// With frames "100;a.bmp" and "200;b.bmp" and Current 0, a tick moves to 1, draws the still-empty
// bitmap, sets 200 ms and loads b.bmp; the next tick wraps to 0, draws b.bmp, sets 100 ms and
// loads a.bmp. Without Loop the run ends past the last frame with the timer off.
void TAnimateThread::FrameTimer() {
  Timer.SetEnabled(false);
  if (Frames.empty()) {
    Current = 0;
    return;
  }
  if (++Current >= static_cast<int>(Frames.size())) {
    if (!Loop) return;
    Current = 0;
  }
  DrawFrame();
  const std::string& frame = Frames[Current];
  const std::size_t semicolon = frame.find(';');
  int delay = 0;
  // A delay that is no number stops the animation here.
  if (!TryStrToInt(Trim(frame.substr(0, semicolon)), delay)) return;
  Timer.SetInterval(delay);
  const std::string name = semicolon == std::string::npos ? std::string() : frame.substr(semicolon + 1);
  if (OnGetImage) OnGetImage(Bitmap, name);
  Bitmap.SetTransparent(Transparent);
  StartTimer();
}

// The picture follows the box's size; white fills it first, and the bitmap goes on at offset 1,1
// only when it has a size.
void TAnimateThread::DrawFrame() {
  TBitmap& picture = Box.Picture();
  if (picture.Width() != Box.Width() || picture.Height() != Box.Height()) picture.SetSize(Box.Width(), Box.Height());
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().Color = clWhite;
  canvas.FillRect(TRect{0, 0, picture.Width(), picture.Height()});
  if (Bitmap.Width() > 0 && Bitmap.Height() > 0) canvas.Draw(1, 1, Bitmap);
  Box.Invalidate();
  if (OnDrawn) OnDrawn();
}

#pragma once
// An animated GIF picture that plays itself into a rectangle of a canvas:
// each frame is drawn over what the rectangle held when Animate was called
// (transparent parts show it), scaled to the rectangle, and the frames loop
// for ever. Frames advance on the user-interface thread with the current
// clock's timers, at the delays that the picture gives.
#include <filesystem>
#include <memory>

#include "base/geometry.h"

class TCanvas;
class TStream;

class TGIFImage {
public:
  TGIFImage();
  ~TGIFImage();
  TGIFImage(const TGIFImage&) = delete;
  TGIFImage& operator=(const TGIFImage&) = delete;

  // Reads a GIF from the stream's position to its end. A stream that holds
  // no readable GIF throws EInvalidGraphic and leaves the picture as it
  // was. Loading stops a running animation.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::filesystem::path& file);

  // The picture's size; 0 by 0 while nothing is loaded.
  int Width() const;
  int Height() const;
  bool Empty() const { return Width() == 0 || Height() == 0; }

  // Draws the current frame into `rect` of `canvas` and plays on there. A
  // running animation moves to the new place and goes on with its frame.
  // The canvas must outlive the animation or StopAnimation must come
  // first.
  void Animate(TCanvas& canvas, const TRect& rect);
  void StopAnimation();
  bool Animating() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

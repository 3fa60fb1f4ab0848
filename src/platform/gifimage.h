#pragma once
// An animated GIF picture that plays itself into a rectangle of a canvas:
// each frame is drawn over what the rectangle held when Animate was called
// (transparent parts show it), scaled to the rectangle, and the frames loop
// for ever. Frames advance on the user-interface thread with the current
// clock's timers, at the delays that the picture gives.
//
// What the rectangle held is kept with pixels from the pixel budget, and
// each frame counts the pixels it covers on the canvas kPassesPerFrame
// times, and at least limits::kPixelsPerGifFrame, against the draw budget:
// in a timer's tick that
// is the ticks' allowance, so that however many pictures a page plays
// they take a small share of the reader's time. A frame the allowance has
// no room for waits kRetryMs and is tried again; a picture whose
// rectangle's pixels do not fit the pixel budget is drawn once and stays
// still.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/geometry.h"

class TCanvas;
class TStream;

class TGIFImage {
public:
  // The passes over a frame's pixels that showing it takes: what was there
  // put back, the frame drawn over it, the changed canvas drawn into the
  // window and the window onto the screen.
  static constexpr std::int64_t kPassesPerFrame = 4;
  // How long a frame that found no room in the draw budget waits before it
  // is tried again, in milliseconds: pictures beyond the allowance then
  // cost a timer event now and then, not one at each of their delays.
  static constexpr int kRetryMs = 500;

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
  // The frames the picture plays; 0 while nothing is loaded.
  int FrameCount() const;
  // Whether the picture holds frames after those it plays, for which the
  // pixels that its frames may hold (limits::kGifDecodedPixels, and what
  // the pixel budget had free) left no room.
  bool FramesCut() const;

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

#pragma once
// The mouse-stroke recorder of a page view, as the view drives it: the view
// draws a stroke itself while the mouse recorder is on and hands each point
// to the recorder, which keeps them (and replays them on the view's canvas
// at a script's request). The implementation is installed through
// ViewerParts; until then strokes are drawn but not kept.
#include <cstdint>

class TCanvas;

class StrokeRecorder {
public:
  // Kinds of point.
  static constexpr std::uint8_t kMoveTo = 0;
  static constexpr std::uint8_t kLineTo = 1;

  virtual ~StrokeRecorder() = default;
  virtual void SetCanvas(TCanvas* Canvas) = 0;
  virtual void AddPoint(std::uint8_t Kind, int X, int Y) = 0;
  // Stops a replay and drops every stroke.
  virtual void Clear() = 0;
  // Whether the mouse recorder was ever started on this view: the view then
  // redraws every stroke after each paint.
  virtual bool ShowAll() const = 0;
  virtual void DrawAll() = 0;
};

#pragma once
// The pen strokes of a page view: timed points (move to a point, or draw a
// line to it) that the view records from the mouse or a script loads from a
// text, drawn on the view's canvas in red at once or replayed in time by a
// 30 ms timer.
//
// The replay clock runs only while the timer runs and starts from where it
// stands: strokes recorded from the mouse carry times of day and are
// positioned with Seek first; loaded strokes whose times start near 0
// replay from a cleared clock.
#include <cstdint>
#include <string>
#include <vector>

#include "base/colors.h"
#include "platform/timer.h"

class TCanvas;
struct TPen;

// Strokes are drawn red, 2 pixels wide, whatever pen the canvas has: the
// pen is set so for this object's lifetime, then its colour and width are
// put back.
class StrokePen {
public:
  static constexpr TColor kStrokeColor = clRed;
  static constexpr int kStrokeWidth = 2;

  explicit StrokePen(TCanvas& canvas);
  ~StrokePen();
  StrokePen(const StrokePen&) = delete;
  StrokePen& operator=(const StrokePen&) = delete;

private:
  TPen& pen_;
  TColor color_;
  int width_;
};

struct TActionEntry {
  // Kinds.
  static constexpr std::uint8_t kMoveTo = 0;
  static constexpr std::uint8_t kLineTo = 1;

  std::uint8_t Kind = kMoveTo;
  int X = 0;
  int Y = 0;
  std::uint32_t Time = 0;  // milliseconds
};

class TActionRecorder {
public:
  // Milliseconds the replay clock moves on each tick of its timer.
  static constexpr int kTickInterval = 30;

  TActionRecorder();
  TActionRecorder(const TActionRecorder&) = delete;
  TActionRecorder& operator=(const TActionRecorder&) = delete;

  // The canvas strokes are drawn on; not owned. Nothing is drawn without.
  void SetCanvas(TCanvas* Canvas) { canvas_ = Canvas; }
  // Appends a point stamped with the current millisecond of the day.
  void AddPoint(std::uint8_t Kind, int X, int Y);
  // Replaces every entry with those of "kind;x;y;time;" repeated (blanks and
  // line breaks between entries). A field that is no integer throws
  // EConvertError; the entries read before it stay.
  void LoadFromText(const std::string& Text);
  // Stops a replay and drops every entry.
  void Clear();
  // Starts the replay where it stands, when more than one entry is left.
  void Play();
  void Pause();
  void Resume();
  // Draws every entry up to `Time` and sets the replay clock to it; a time
  // at or before the first entry rewinds the replay.
  void Seek(std::int64_t Time);
  void DrawEntry(int Index);
  void DrawAll();
  // Once the replay has been positioned and has drawn an entry, draws every
  // entry from the first on while its time is not later than `Time`.
  void DrawUpTo(std::int64_t Time);

  int Count() const { return static_cast<int>(entries_.size()); }
  const TActionEntry& Entries(int Index) const { return entries_.at(static_cast<std::size_t>(Index)); }
  // The next entry to replay.
  int ReplayIndex() const { return replayIndex_; }
  // The replay clock; 0 while the replay has not been positioned.
  std::uint32_t ReplayTime() const { return replayTime_; }
  bool Playing() const { return timer_.Enabled(); }

  // Set when the mouse recorder was started on the view, which then redraws
  // every stroke after each paint.
  bool ShowAll = false;

private:
  void TimerTick();
  // Draws entries from `from` on while their time is not later than `Time`;
  // gives the index after the last one drawn.
  int DrawWhileDue(int from, std::int64_t Time);
  // Draws one entry with the pen as it is; the callers set the stroke pen.
  void Draw(const TActionEntry& entry);

  std::vector<TActionEntry> entries_;
  int replayIndex_ = 0;
  std::uint32_t replayTime_ = 0;
  TCanvas* canvas_ = nullptr;
  TTimer timer_;
};

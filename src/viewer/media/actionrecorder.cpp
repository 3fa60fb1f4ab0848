/*
 * Records and replays timed pen strokes. AddPoint stamps mouse points with the time of day, and
 * LoadFromText fills the entries from text. A timer that starts disabled moves a replay clock 30
 * ms per tick and draws each entry that has come due through DrawWhileDue, under a StrokePen. Seek
 * positions the index and clock, Play starts the timer, and the tick stops it once every entry is
 * drawn.
 */
#include "viewer/media/actionrecorder.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/canvas.h"

namespace {

// The local time of day in milliseconds since midnight.
std::uint32_t MillisecondOfTheDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // For 13:05:07.250 this gives ((13*60+5)*60+7)*1000+250 = 47107250; the milliseconds come from
  // the epoch count and the rest from local time.
  return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + millis);
}

}  // namespace

StrokePen::StrokePen(TCanvas& canvas) : pen_(canvas.Pen()), color_(pen_.Color), width_(pen_.Width) {
  pen_.Color = kStrokeColor;
  pen_.Width = kStrokeWidth;
}

StrokePen::~StrokePen() {
  pen_.Color = color_;
  pen_.Width = width_;
}

TActionRecorder::TActionRecorder() {
  timer_.SetEnabled(false);
  timer_.SetInterval(kTickInterval);
  timer_.SetOnTimer([this] { TimerTick(); });
}

void TActionRecorder::AddPoint(std::uint8_t Kind, int X, int Y) {
  entries_.push_back({Kind, X, Y, MillisecondOfTheDay()});
}

void TActionRecorder::LoadFromText(const std::string& Text) {
  std::string_view rest = TrimView(Text);
  entries_.clear();
  replayIndex_ = 0;
  replayTime_ = 0;
  while (!rest.empty()) {
    TActionEntry entry;
    entry.Kind = static_cast<std::uint8_t>(StrToInt(CutItem(rest, ';')));
    entry.X = StrToInt(CutItem(rest, ';'));
    entry.Y = StrToInt(CutItem(rest, ';'));
    entry.Time = static_cast<std::uint32_t>(StrToInt(CutItem(rest, ';')));
    // Trimming here skips blanks between entries and lets trailing whitespace end the loop,
    // instead of it parsing an empty entry.
    rest = TrimView(rest);
    entries_.push_back(entry);
  }
}

void TActionRecorder::Clear() {
  timer_.SetEnabled(false);
  entries_.clear();
  replayIndex_ = 0;
  replayTime_ = 0;
}

void TActionRecorder::Play() {
  // Play keeps the current index and clock, so a replay that ran to the end plays again only after
  // Seek or LoadFromText moves the index back.
  if (replayIndex_ < Count() && Count() > 1 && !timer_.Enabled()) timer_.SetEnabled(true);
}

void TActionRecorder::Pause() { timer_.SetEnabled(false); }

void TActionRecorder::Resume() { timer_.SetEnabled(true); }

void TActionRecorder::Seek(std::int64_t Time) {
  if (entries_.empty() || Time <= entries_.front().Time) {
    replayIndex_ = 0;
    replayTime_ = 0;
    return;
  }
  // The last entry drawn is drawn again by the next tick.
  replayIndex_ = DrawWhileDue(0, Time) - 1;
  replayTime_ = static_cast<std::uint32_t>(Time);
}

void TActionRecorder::TimerTick() {
  if (replayIndex_ < Count()) {
    replayTime_ += kTickInterval;
    // With entries at 10 and 50 ms and a cleared clock, the first tick (clock 30) draws entry 0,
    // and the second (clock 60) draws entry 1 and then stops the timer.
    replayIndex_ = DrawWhileDue(replayIndex_, replayTime_);
  }
  if (replayIndex_ >= Count()) timer_.SetEnabled(false);
}

int TActionRecorder::DrawWhileDue(int from, std::int64_t Time) {
  int index = from;
  // The stroke pen is set only when there is a canvas, and it is put back when this returns.
  std::optional<StrokePen> pen;
  if (canvas_) pen.emplace(*canvas_);
  while (index < Count() && entries_[static_cast<std::size_t>(index)].Time <= Time)
    Draw(entries_[static_cast<std::size_t>(index++)]);
  return index;
}

void TActionRecorder::DrawEntry(int Index) {
  if (!canvas_ || Index < 0 || Index >= Count()) return;
  StrokePen pen(*canvas_);
  Draw(entries_[static_cast<std::size_t>(Index)]);
}

void TActionRecorder::DrawAll() {
  if (!canvas_ || entries_.empty()) return;
  StrokePen pen(*canvas_);
  for (const TActionEntry& entry : entries_) Draw(entry);
}

void TActionRecorder::DrawUpTo(std::int64_t Time) {
  if (entries_.empty() || replayTime_ == 0 || replayIndex_ == 0) return;
  DrawWhileDue(0, Time);
}

void TActionRecorder::Draw(const TActionEntry& entry) {
  if (!canvas_) return;
  if (entry.Kind == TActionEntry::kLineTo) canvas_->LineTo(entry.X, entry.Y);
  else canvas_->MoveTo(entry.X, entry.Y);
}

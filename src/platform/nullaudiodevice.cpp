#include "platform/nullaudiodevice.h"

#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/timer.h"

namespace {

// How often outputs take sound: positions are brought up to the clock
// whenever they are asked for, so this only sets how soon an end is noticed.
constexpr int kOutputTickMs = 20;
// How often inputs hand over what they captured, as a sound card hands over
// its capture buffers; a stop hands over the rest at once.
constexpr int kInputTickMs = 100;

std::int64_t Now() { return Current<Clock>().NowMs(); }

// The whole sample frames that `ms` of sound fill.
std::int64_t BytesIn(std::int64_t ms, const PcmFormat& format) {
  const std::int64_t block = format.BlockAlign();
  return ms * format.BytesPerSecond() / 1000 / block * block;
}

bool Playable(const PcmFormat& format) { return format.SampleRate > 0 && format.BlockAlign() > 0; }

class NullAudioOutput : public AudioOutput {
public:
  NullAudioOutput() {
    timer_.SetEnabled(false);
    timer_.SetInterval(kOutputTickMs);
    timer_.SetOnTimer([this] { Tick(); });
  }

  bool Start(const PcmFormat& format, PcmSource& source, int) override {
    if (!Playable(format)) return false;
    Stop();
    format_ = format;
    source_ = &source;
    played_ = 0;
    ended_ = false;
    playedMs_ = 0;
    resumedAt_ = Now();
    status_ = AudioStatus::Playing;
    timer_.SetEnabled(true);
    return true;
  }

  void Stop() override {
    if (status_ != AudioStatus::Idle) Finish();
  }

  void Pause() override {
    if (status_ != AudioStatus::Playing) return;
    CatchUp();
    playedMs_ += Now() - resumedAt_;
    status_ = AudioStatus::Paused;
    timer_.SetEnabled(false);
  }

  void Resume() override {
    if (status_ != AudioStatus::Paused) return;
    resumedAt_ = Now();
    status_ = AudioStatus::Playing;
    timer_.SetEnabled(true);
  }

  AudioStatus Status() override { return status_; }

  std::int64_t Position() override {
    CatchUp();
    return played_;
  }

  void SetVolume(int centibels) override { volume_ = std::clamp(centibels, kSilentVolume, kFullVolume); }
  int Volume() const override { return volume_; }

private:
  // Takes from the source what the time played so far is owed.
  void CatchUp() {
    if (status_ != AudioStatus::Playing || ended_) return;
    const std::int64_t due = BytesIn(playedMs_ + Now() - resumedAt_, format_);
    const std::int64_t block = format_.BlockAlign();
    char buffer[8192];
    const std::int64_t piece = sizeof buffer / block * block;
    while (played_ < due) {
      const std::int64_t got = source_->ReadPcm(buffer, std::min(due - played_, piece));
      if (got <= 0) {
        ended_ = true;
        break;
      }
      played_ += got;
    }
  }

  void Tick() {
    CatchUp();
    if (ended_) Finish();
  }

  void Finish() {
    status_ = AudioStatus::Idle;
    timer_.SetEnabled(false);
    source_ = nullptr;
    // The handler may free this output.
    if (auto done = OnDone) done();
  }

  TTimer timer_;
  PcmFormat format_;
  PcmSource* source_ = nullptr;
  AudioStatus status_ = AudioStatus::Idle;
  std::int64_t played_ = 0;
  bool ended_ = false;
  std::int64_t playedMs_ = 0;  // before the last resume
  std::int64_t resumedAt_ = 0;
  int volume_ = kFullVolume;
};

class NullAudioInput : public AudioInput {
public:
  NullAudioInput() {
    timer_.SetEnabled(false);
    timer_.SetInterval(kInputTickMs);
    timer_.SetOnTimer([this] { Deliver(); });
  }

  bool Start(const PcmFormat& format) override {
    if (!Playable(format)) return false;
    Stop();
    format_ = format;
    startedAt_ = Now();
    produced_ = 0;
    active_ = true;
    timer_.SetEnabled(true);
    return true;
  }

  void Stop() override {
    if (!active_) return;
    Deliver();
    active_ = false;
    timer_.SetEnabled(false);
  }

private:
  void Deliver() {
    if (!active_) return;
    const std::int64_t due = BytesIn(Now() - startedAt_, format_);
    if (due <= produced_) return;
    // Silence: the middle value for unsigned 8-bit samples, 0 otherwise.
    std::string silence(static_cast<std::size_t>(due - produced_), format_.BitsPerSample == 8 ? '\x80' : '\0');
    produced_ = due;  // before the handler, which may stop the input
    if (auto handler = OnData) handler(silence);
  }

  TTimer timer_;
  PcmFormat format_;
  bool active_ = false;
  std::int64_t startedAt_ = 0;
  std::int64_t produced_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> NullAudioDevice::CreateOutput() { return std::make_unique<NullAudioOutput>(); }

std::unique_ptr<AudioInput> NullAudioDevice::CreateInput() { return std::make_unique<NullAudioInput>(); }

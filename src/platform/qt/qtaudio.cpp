// The machine's sound card through the media module (Qt Multimedia):
// outputs write to its playbacks and inputs read from its captures, both
// driven by the clock's timers on the user-interface thread. Without the
// module, or without a sound card, there is no machine device.
#include "platform/audiodevice.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>
#include <string>

#include "platform/nullaudiodevice.h"
#include "platform/pluginmodule.h"
#include "platform/qt/mediamodule.h"
#include "platform/timer.h"

namespace {

// How often sound is handed to and taken from the device.
constexpr int kFeedMs = 10;

class QtAudioOutput;

class QtAudioDevice : public AudioDevice {
public:
  explicit QtAudioDevice(const MediaModule& media) : media_(media) {}
  const MediaModule& Media() const { return media_; }

  std::unique_ptr<AudioOutput> CreateOutput() override;
  std::unique_ptr<AudioInput> CreateInput() override;

  void Track(QtAudioOutput* output) { outputs_.insert(output); }
  void Forget(QtAudioOutput* output) { outputs_.erase(output); }

protected:
  void WaveVolumeChanged() override;

private:
  const MediaModule& media_;
  std::set<QtAudioOutput*> outputs_;
};

class QtAudioOutput : public AudioOutput {
public:
  explicit QtAudioOutput(QtAudioDevice& device) : device_(device) {
    device_.Track(this);
    feeder_.SetEnabled(false);
    feeder_.SetInterval(kFeedMs);
    feeder_.SetOnTimer([this] { Feed(); });
  }
  ~QtAudioOutput() override {
    Halt();
    device_.Forget(this);
  }

  bool Start(const PcmFormat& format, PcmSource& source, int bufferFrames) override {
    Stop();
    sink_ = device_.Media().Play(format, static_cast<qint64>(bufferFrames) * format.BlockAlign(), Gain());
    if (!sink_) return false;
    format_ = format;
    source_ = &source;
    fed_ = 0;
    played_ = 0;
    sourceEnded_ = false;
    status_ = AudioStatus::Playing;
    Fill();
    feeder_.SetEnabled(true);
    return true;
  }

  void Stop() override {
    if (status_ == AudioStatus::Idle) return;
    Halt();
    if (auto done = OnDone) done();
  }

  void Pause() override {
    if (status_ != AudioStatus::Playing) return;
    sink_->Suspend();
    status_ = AudioStatus::Paused;
    feeder_.SetEnabled(false);
  }

  void Resume() override {
    if (status_ != AudioStatus::Paused) return;
    sink_->Resume();
    status_ = AudioStatus::Playing;
    feeder_.SetEnabled(true);
  }

  AudioStatus Status() override { return status_; }

  std::int64_t Position() override {
    if (sink_) played_ = Played();
    return played_;
  }

  void SetVolume(int centibels) override {
    volume_ = std::clamp(centibels, kSilentVolume, kFullVolume);
    ApplyGain();
  }
  int Volume() const override { return volume_; }

  void ApplyGain() {
    if (sink_) sink_->SetVolume(Gain());
  }

private:
  double Gain() const { return VolumeGain(volume_) * device_.WaveGain(); }

  // The bytes the device has played, in whole frames, never more than given.
  std::int64_t Played() const {
    const std::int64_t block = format_.BlockAlign();
    const std::int64_t bytes = sink_->PlayedMicroseconds() * format_.BytesPerSecond() / 1000000 / block * block;
    return std::min(bytes, fed_);
  }

  // Hands the device what it has room for; false when nothing was left.
  bool Fill() {
    const std::int64_t block = format_.BlockAlign();
    char buffer[16384];
    std::int64_t room = sink_->BytesFree() / block * block;
    bool gave = false;
    while (!sourceEnded_ && room > 0) {
      const std::int64_t got = source_->ReadPcm(buffer, std::min<std::int64_t>(room, sizeof buffer / block * block));
      if (got <= 0) {
        sourceEnded_ = true;
        break;
      }
      sink_->Device().write(buffer, got);
      fed_ += got;
      room -= got;
      gave = true;
    }
    return gave || !sourceEnded_;
  }

  // Whether the device has played all it was given. Its clock counts whole
  // microseconds and may stop a hair short of the last frame, and a sink
  // given all it gets may stay active: a playback that waited for either
  // would keep the sound server's stream, and its timers, running for good.
  bool PlayedAll() const {
    const std::int64_t rate = format_.BytesPerSecond();
    if (rate <= 0) return true;
    const std::int64_t given = fed_ * 1000000 / rate;
    const std::int64_t frame = (format_.BlockAlign() * std::int64_t{1000000} + rate - 1) / rate;
    return sink_->PlayedMicroseconds() + frame >= given;
  }

  void Feed() {
    if (status_ != AudioStatus::Playing) return;
    const bool gave = Fill();
    const bool failed = sink_->Failed();
    // The state is looked at only once the last bytes were handed over
    // before this round, so that an earlier underrun does not count. The
    // playback's end closes the sink, so that an idle reader holds no
    // stream open; the next sound opens one again.
    const bool playedOut = !gave && (sink_->Idle() || PlayedAll());
    if (failed || playedOut) Stop();  // the last use of this output: OnDone may free it
  }

  // Ends the playback without telling anyone.
  void Halt() {
    feeder_.SetEnabled(false);
    if (sink_) {
      played_ = Played();
      sink_->Stop();
      sink_.reset();
    }
    source_ = nullptr;
    status_ = AudioStatus::Idle;
  }

  QtAudioDevice& device_;
  TTimer feeder_;
  std::unique_ptr<MediaSink> sink_;
  PcmFormat format_;
  PcmSource* source_ = nullptr;
  AudioStatus status_ = AudioStatus::Idle;
  std::int64_t fed_ = 0;
  std::int64_t played_ = 0;
  bool sourceEnded_ = false;
  int volume_ = kFullVolume;
};

class QtAudioInput : public AudioInput {
public:
  explicit QtAudioInput(const MediaModule& media) : media_(media) {
    reader_.SetEnabled(false);
    reader_.SetInterval(kFeedMs);
    reader_.SetOnTimer([this] { Drain(); });
  }
  ~QtAudioInput() override { Halt(); }

  bool Start(const PcmFormat& format) override {
    Stop();
    source_ = media_.Capture(format);
    if (!source_) return false;
    block_ = static_cast<std::size_t>(format.BlockAlign());
    pending_.clear();
    reader_.SetEnabled(true);
    return true;
  }

  void Stop() override {
    if (!source_) return;
    Drain();
    Halt();
  }

private:
  // Hands over what the device has captured, in whole frames.
  void Drain() {
    if (!source_) return;
    const QByteArray data = source_->Device().readAll();
    pending_.append(data.constData(), static_cast<std::size_t>(data.size()));
    const std::size_t whole = pending_.size() / block_ * block_;
    if (whole == 0) return;
    std::string pcm = pending_.substr(0, whole);
    pending_.erase(0, whole);
    if (auto handler = OnData) handler(pcm);
  }

  void Halt() {
    reader_.SetEnabled(false);
    if (source_) source_->Stop();
    source_.reset();
  }

  const MediaModule& media_;
  TTimer reader_;
  std::unique_ptr<MediaSource> source_;
  std::size_t block_ = 1;
  std::string pending_;
};

std::unique_ptr<AudioOutput> QtAudioDevice::CreateOutput() { return std::make_unique<QtAudioOutput>(*this); }

std::unique_ptr<AudioInput> QtAudioDevice::CreateInput() {
  // A machine that plays but has no microphone records silence.
  if (!media_.HasInputs()) return NullAudioDevice().CreateInput();
  return std::make_unique<QtAudioInput>(media_);
}

void QtAudioDevice::WaveVolumeChanged() {
  for (QtAudioOutput* output : outputs_) output->ApplyGain();
}

}  // namespace

AudioDevice* MachineAudioDevice() {
  if (!QCoreApplication::instance()) return nullptr;
  const MediaModule* media = PluginInterface<MediaModule>();
  if (!media || !media->HasOutputs()) return nullptr;
  static QtAudioDevice device(*media);
  return &device;
}

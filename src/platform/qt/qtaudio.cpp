// The machine's sound card through Qt Multimedia: outputs write to a
// QAudioSink and inputs read from a QAudioSource, both driven by the
// clock's timers on the user-interface thread. A build without Qt
// Multimedia has no machine device.
#include "platform/audiodevice.h"

#ifdef GOREADER_QT_MULTIMEDIA

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <set>
#include <string>

#include "platform/nullaudiodevice.h"
#include "platform/timer.h"

namespace {

// How often sound is handed to and taken from the device.
constexpr int kFeedMs = 10;

QAudioFormat ToQt(const PcmFormat& format) {
  QAudioFormat q;
  if (format.BitsPerSample != 8 && format.BitsPerSample != 16) return q;
  q.setSampleRate(format.SampleRate);
  q.setChannelCount(format.Channels);
  q.setSampleFormat(format.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  return q;
}

class QtAudioOutput;

class QtAudioDevice : public AudioDevice {
public:
  std::unique_ptr<AudioOutput> CreateOutput() override;
  std::unique_ptr<AudioInput> CreateInput() override;

  void Track(QtAudioOutput* output) { outputs_.insert(output); }
  void Forget(QtAudioOutput* output) { outputs_.erase(output); }

protected:
  void WaveVolumeChanged() override;

private:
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
    const QAudioFormat qtFormat = ToQt(format);
    const QAudioDevice target = QMediaDevices::defaultAudioOutput();
    if (!qtFormat.isValid() || target.isNull() || !target.isFormatSupported(qtFormat)) return false;
    sink_ = std::make_unique<QAudioSink>(target, qtFormat);
    if (bufferFrames > 0) sink_->setBufferSize(static_cast<qsizetype>(bufferFrames) * format.BlockAlign());
    sink_->setVolume(Gain());
    io_ = sink_->start();
    if (!io_ || sink_->error() != QAudio::NoError) {
      sink_.reset();
      io_ = nullptr;
      return false;
    }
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
    sink_->suspend();
    status_ = AudioStatus::Paused;
    feeder_.SetEnabled(false);
  }

  void Resume() override {
    if (status_ != AudioStatus::Paused) return;
    sink_->resume();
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
    if (sink_) sink_->setVolume(Gain());
  }

private:
  double Gain() const { return VolumeGain(volume_) * device_.WaveGain(); }

  // The bytes the device has played, in whole frames, never more than given.
  std::int64_t Played() const {
    const std::int64_t block = format_.BlockAlign();
    const std::int64_t bytes = sink_->processedUSecs() * format_.BytesPerSecond() / 1000000 / block * block;
    return std::min(bytes, fed_);
  }

  // Hands the device what it has room for; false when nothing was left.
  bool Fill() {
    const std::int64_t block = format_.BlockAlign();
    char buffer[16384];
    std::int64_t room = sink_->bytesFree() / block * block;
    bool gave = false;
    while (!sourceEnded_ && room > 0) {
      const std::int64_t got = source_->ReadPcm(buffer, std::min<std::int64_t>(room, sizeof buffer / block * block));
      if (got <= 0) {
        sourceEnded_ = true;
        break;
      }
      io_->write(buffer, got);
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
    return sink_->processedUSecs() + frame >= given;
  }

  void Feed() {
    if (status_ != AudioStatus::Playing) return;
    const bool gave = Fill();
    const bool failed = sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError;
    // The state is looked at only once the last bytes were handed over
    // before this round, so that an earlier underrun does not count. The
    // playback's end closes the sink, so that an idle reader holds no
    // stream open; the next sound opens one again.
    const bool playedOut = !gave && (sink_->state() == QAudio::IdleState || PlayedAll());
    if (failed || playedOut) Stop();  // the last use of this output: OnDone may free it
  }

  // Ends the playback without telling anyone.
  void Halt() {
    feeder_.SetEnabled(false);
    if (sink_) {
      played_ = Played();
      sink_->stop();
      sink_.reset();
    }
    io_ = nullptr;
    source_ = nullptr;
    status_ = AudioStatus::Idle;
  }

  QtAudioDevice& device_;
  TTimer feeder_;
  std::unique_ptr<QAudioSink> sink_;
  QIODevice* io_ = nullptr;  // the sink's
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
  QtAudioInput() {
    reader_.SetEnabled(false);
    reader_.SetInterval(kFeedMs);
    reader_.SetOnTimer([this] { Drain(); });
  }
  ~QtAudioInput() override { Halt(); }

  bool Start(const PcmFormat& format) override {
    Stop();
    const QAudioFormat qtFormat = ToQt(format);
    const QAudioDevice origin = QMediaDevices::defaultAudioInput();
    if (!qtFormat.isValid() || origin.isNull() || !origin.isFormatSupported(qtFormat)) return false;
    source_ = std::make_unique<QAudioSource>(origin, qtFormat);
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
      Halt();
      return false;
    }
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
    if (!io_) return;
    const QByteArray data = io_->readAll();
    pending_.append(data.constData(), static_cast<std::size_t>(data.size()));
    const std::size_t whole = pending_.size() / block_ * block_;
    if (whole == 0) return;
    std::string pcm = pending_.substr(0, whole);
    pending_.erase(0, whole);
    if (auto handler = OnData) handler(pcm);
  }

  void Halt() {
    reader_.SetEnabled(false);
    if (source_) source_->stop();
    source_.reset();
    io_ = nullptr;
  }

  TTimer reader_;
  std::unique_ptr<QAudioSource> source_;
  QIODevice* io_ = nullptr;  // the source's
  std::size_t block_ = 1;
  std::string pending_;
};

std::unique_ptr<AudioOutput> QtAudioDevice::CreateOutput() { return std::make_unique<QtAudioOutput>(*this); }

std::unique_ptr<AudioInput> QtAudioDevice::CreateInput() {
  // A machine that plays but has no microphone records silence.
  if (QMediaDevices::audioInputs().isEmpty()) return NullAudioDevice().CreateInput();
  return std::make_unique<QtAudioInput>();
}

void QtAudioDevice::WaveVolumeChanged() {
  for (QtAudioOutput* output : outputs_) output->ApplyGain();
}

}  // namespace

AudioDevice* MachineAudioDevice() {
  if (!QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty()) return nullptr;
  static QtAudioDevice device;
  return &device;
}

#else

AudioDevice* MachineAudioDevice() { return nullptr; }

#endif

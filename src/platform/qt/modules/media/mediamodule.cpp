// The media module: sound output and input through Qt Multimedia's
// QAudioSink and QAudioSource on the default devices. Built without Qt
// Multimedia, it finds no device.
#include "platform/qt/mediamodule.h"

#ifdef GOREADER_QT_MULTIMEDIA

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>

namespace {

QAudioFormat ToQt(const PcmFormat& format) {
  QAudioFormat q;
  if (format.BitsPerSample != 8 && format.BitsPerSample != 16) return q;
  q.setSampleRate(format.SampleRate);
  q.setChannelCount(format.Channels);
  q.setSampleFormat(format.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  return q;
}

class QtSink : public MediaSink {
public:
  QtSink(std::unique_ptr<QAudioSink> sink, QIODevice& device) : sink_(std::move(sink)), device_(device) {}
  QIODevice& Device() override { return device_; }
  qint64 BytesFree() const override { return sink_->bytesFree(); }
  qint64 PlayedMicroseconds() const override { return sink_->processedUSecs(); }
  void SetVolume(double gain) override { sink_->setVolume(gain); }
  void Suspend() override { sink_->suspend(); }
  void Resume() override { sink_->resume(); }
  void Stop() override { sink_->stop(); }
  bool Failed() const override { return sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError; }
  bool Idle() const override { return sink_->state() == QAudio::IdleState; }

private:
  std::unique_ptr<QAudioSink> sink_;
  QIODevice& device_;  // the sink's
};

class QtSource : public MediaSource {
public:
  QtSource(std::unique_ptr<QAudioSource> source, QIODevice& device) : source_(std::move(source)), device_(device) {}
  QIODevice& Device() override { return device_; }
  void Stop() override { source_->stop(); }

private:
  std::unique_ptr<QAudioSource> source_;
  QIODevice& device_;  // the source's
};

class QtMedia : public MediaModule {
public:
  bool HasOutputs() const override { return !QMediaDevices::audioOutputs().isEmpty(); }
  bool HasInputs() const override { return !QMediaDevices::audioInputs().isEmpty(); }

  std::unique_ptr<MediaSink> Play(const PcmFormat& format, qint64 bufferBytes, double gain) const override {
    const QAudioFormat qtFormat = ToQt(format);
    const QAudioDevice target = QMediaDevices::defaultAudioOutput();
    if (!qtFormat.isValid() || target.isNull() || !target.isFormatSupported(qtFormat)) return nullptr;
    auto sink = std::make_unique<QAudioSink>(target, qtFormat);
    if (bufferBytes > 0) sink->setBufferSize(bufferBytes);
    sink->setVolume(gain);
    QIODevice* device = sink->start();
    if (!device || sink->error() != QAudio::NoError) return nullptr;
    return std::make_unique<QtSink>(std::move(sink), *device);
  }

  std::unique_ptr<MediaSource> Capture(const PcmFormat& format) const override {
    const QAudioFormat qtFormat = ToQt(format);
    const QAudioDevice origin = QMediaDevices::defaultAudioInput();
    if (!qtFormat.isValid() || origin.isNull() || !origin.isFormatSupported(qtFormat)) return nullptr;
    auto source = std::make_unique<QAudioSource>(origin, qtFormat);
    QIODevice* device = source->start();
    if (!device || source->error() != QAudio::NoError) {
      source->stop();
      return nullptr;
    }
    return std::make_unique<QtSource>(std::move(source), *device);
  }
};

}  // namespace

#else

namespace {

class QtMedia : public MediaModule {
public:
  bool HasOutputs() const override { return false; }
  bool HasInputs() const override { return false; }
  std::unique_ptr<MediaSink> Play(const PcmFormat&, qint64, double) const override { return nullptr; }
  std::unique_ptr<MediaSource> Capture(const PcmFormat&) const override { return nullptr; }
};

}  // namespace

#endif

extern "C" __attribute__((visibility("default"))) const void* goreader_media_module(int version) {
  static const QtMedia module;
  return version == MediaModule::Version ? &module : nullptr;
}

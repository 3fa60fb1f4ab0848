#pragma once
// Inside the platform layer only: the interface of the media module, which
// plays and captures sound through Qt Multimedia (modules/media). A build
// without Qt Multimedia makes a module that finds no sound card.
#include <QIODevice>

#include <memory>
#include <string_view>

#include "base/installnames.h"
#include "platform/pcm.h"

// A playback on the machine's default output.
class MediaSink {
public:
  virtual ~MediaSink() = default;
  // Where the sound is written.
  virtual QIODevice& Device() = 0;
  virtual qint64 BytesFree() const = 0;
  // The microseconds of sound played so far.
  virtual qint64 PlayedMicroseconds() const = 0;
  // 0 (silent) to 1.
  virtual void SetVolume(double gain) = 0;
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  virtual void Stop() = 0;
  // Stopped by an error of the device.
  virtual bool Failed() const = 0;
  // Has played out what it was given.
  virtual bool Idle() const = 0;
};

// A capture from the machine's default input.
class MediaSource {
public:
  virtual ~MediaSource() = default;
  // Where the captured sound is read.
  virtual QIODevice& Device() = 0;
  virtual void Stop() = 0;
};

class MediaModule {
public:
  static constexpr std::string_view File = installnames::MediaModule;
  static constexpr const char* Entry = "goreader_media_module";
  static constexpr int Version = 1;

  virtual ~MediaModule() = default;
  virtual bool HasOutputs() const = 0;
  virtual bool HasInputs() const = 0;
  // A started playback in `format` at `gain`, with `bufferBytes` buffered
  // ahead when above 0; null when the output cannot play the format or
  // does not start.
  virtual std::unique_ptr<MediaSink> Play(const PcmFormat& format, qint64 bufferBytes, double gain) const = 0;
  // A started capture in `format`; null when the input cannot capture it
  // or does not start.
  virtual std::unique_ptr<MediaSource> Capture(const PcmFormat& format) const = 0;
};

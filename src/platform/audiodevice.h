#pragma once
// The sound card as a service: outputs that play PCM pulled from a source,
// inputs that capture PCM, and the reader's own device volume. Every call
// and every event happens on the user-interface thread. Programs install the
// machine's device (MachineAudioDevice); until then, and in tests, the null
// device serves: it plays and captures at real-time rate under the current
// clock and makes no sound.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/service.h"
#include "platform/pcm.h"

// The numbers that the system's sound calls report.
enum class AudioStatus { Playing = 0, Paused = 1, Idle = 2 };

// Volumes are hundredths of a decibel, from silent to full.
constexpr int kSilentVolume = -10000;
constexpr int kFullVolume = 0;
// The linear gain of a volume, 10^(v/2000), with v held to the range above.
double VolumeGain(int centibels);

class AudioOutput {
public:
  virtual ~AudioOutput() = default;
  // Starts playing what `source` gives in `format`, stopping a playback
  // that runs; `bufferFrames` > 0 asks for that much sound buffered ahead.
  // False when the device cannot play the format. The source must live
  // until the playback ends.
  virtual bool Start(const PcmFormat& format, PcmSource& source, int bufferFrames = 0) = 0;
  // Ends a playback at once; its OnDone comes before Stop returns.
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual AudioStatus Status() = 0;
  // Bytes of this playback played so far; pauses do not count.
  virtual std::int64_t Position() = 0;
  // Held to silent..full; the device volume scales it further.
  virtual void SetVolume(int centibels) = 0;
  virtual int Volume() const = 0;

  // A playback has ended: its sound has played out, or it was stopped. An
  // output that is being destroyed ends its playback without it.
  std::function<void()> OnDone;
};

class AudioInput {
public:
  virtual ~AudioInput() = default;
  // Starts capturing in `format`; false when the device cannot.
  virtual bool Start(const PcmFormat& format) = 0;
  // Hands over what has been captured up to now, then stops.
  virtual void Stop() = 0;

  // Captured sound, in order, in whole sample frames.
  std::function<void(std::string_view pcm)> OnData;
};

class AudioDevice {
public:
  virtual ~AudioDevice() = default;
  virtual std::unique_ptr<AudioOutput> CreateOutput() = 0;
  virtual std::unique_ptr<AudioInput> CreateInput() = 0;

  // The device volume of the system's wave-out calls, kept by the reader
  // itself (the system mixer is never touched): the left channel in the low
  // 16 bits, the right channel in the high 16 bits, 0xFFFF each at full. It
  // scales every output of the device by its louder channel.
  std::uint32_t WaveVolume() const { return waveVolume_; }
  void SetWaveVolume(std::uint32_t value);
  // The device volume as one level of 0 to 255 on both channels (level x 256
  // each). Levels outside are held to that range, so that one channel never
  // spills into the other.
  void SetVolumeLevel(int level);
  // The higher of the two channels' high bytes.
  int VolumeLevel() const;
  double WaveGain() const;

  // Whether the device stands in for the sound card of a machine that has
  // none: it plays, but nobody hears it.
  virtual bool StandsInForMissingCard() const { return false; }
  // True on the first call only, and only for such a device: the reader
  // then tells the user once why a sound is not heard.
  bool TakeMissingCardNotice();

  // The null device.
  static AudioDevice& Fallback();

protected:
  // Outputs that play take up the new device volume.
  virtual void WaveVolumeChanged() {}

private:
  std::uint32_t waveVolume_ = 0xFFFFFFFFu;
  bool missingCardNoticeTaken_ = false;
};

// The machine's sound card through Qt Multimedia, or nothing when the build
// has no Qt Multimedia or the machine no audio output. A program installs it
// when there is one, and the null device otherwise.
AudioDevice* MachineAudioDevice();

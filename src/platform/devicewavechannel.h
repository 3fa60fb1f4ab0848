#pragma once
// The process-wide WAV channel on the audio device in use. It plays WAV
// files of 8 or 16-bit PCM from its own copy of the bytes; a new sound stops
// the one playing, also when the new one cannot be played. Programs install
// one for their lifetime:
//   DeviceWaveChannel wav;
//   ScopedService<WaveChannel> useWav(wav);
#include <memory>

#include "platform/audiodevice.h"
#include "platform/wavechannel.h"
#include "platform/wavesource.h"

class DeviceWaveChannel : public WaveChannel {
public:
  DeviceWaveChannel() = default;
  ~DeviceWaveChannel() override;
  DeviceWaveChannel(const DeviceWaveChannel&) = delete;
  DeviceWaveChannel& operator=(const DeviceWaveChannel&) = delete;

  void Play(std::string_view wav) override;
  void Stop() override;

private:
  // Declared after the sound it reads, so that it goes first.
  std::unique_ptr<WaveSource> sound_;
  std::unique_ptr<AudioOutput> output_;
};

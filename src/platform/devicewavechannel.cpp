/*
 * Plays a WAV from its own copy of the bytes on a fresh output of the current device, stopping the
 * previous sound first.
 */
#include "platform/devicewavechannel.h"

#include <string>

DeviceWaveChannel::~DeviceWaveChannel() { Stop(); }

void DeviceWaveChannel::Play(std::string_view wav) {
  Stop();
  std::unique_ptr<WaveSource> sound = WaveSource::Open(std::string(wav));
  if (!sound) return;
  std::unique_ptr<AudioOutput> output = Current<AudioDevice>().CreateOutput();
  // If the output will not start, both objects are dropped and the channel stays silent.
  if (!output->Start(sound->Format(), *sound)) return;
  sound_ = std::move(sound);
  output_ = std::move(output);
}

void DeviceWaveChannel::Stop() {
  output_.reset();
  sound_.reset();
}

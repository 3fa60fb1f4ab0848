/*
 * Keeps the device volume arithmetic shared by every audio device: both channels packed in one
 * word, set and read as a single level, with outputs told only when SetIfChanged reports a change.
 */
#include "platform/audiodevice.h"

#include <algorithm>
#include <cmath>

#include "base/setifchanged.h"
#include "platform/nullaudiodevice.h"

double VolumeGain(int centibels) { return std::pow(10.0, std::clamp(centibels, kSilentVolume, kFullVolume) / 2000.0); }

void AudioDevice::SetWaveVolume(std::uint32_t value) {
  if (!SetIfChanged(waveVolume_, value)) return;
  WaveVolumeChanged();
}

void AudioDevice::SetVolumeLevel(int level) {
  // Example: level 300 clamps to 255, giving 0xFF00 per channel and the word 0xFF00FF00; the clamp
  // keeps the left channel out of the right's bits.
  const std::uint32_t channel = static_cast<std::uint32_t>(std::clamp(level, 0, 255)) * 256;
  SetWaveVolume(channel | channel << 16);
}

int AudioDevice::VolumeLevel() const {
  return static_cast<int>(std::max((waveVolume_ >> 8) & 0xFF, waveVolume_ >> 24));
}

double AudioDevice::WaveGain() const { return std::max(waveVolume_ & 0xFFFF, waveVolume_ >> 16) / 65535.0; }

bool AudioDevice::TakeMissingCardNotice() {
  if (!StandsInForMissingCard() || missingCardNoticeTaken_) return false;
  missingCardNoticeTaken_ = true;
  return true;
}

AudioDevice& AudioDevice::Fallback() {
  // One null device for the program's lifetime.
  static NullAudioDevice quiet;
  return quiet;
}

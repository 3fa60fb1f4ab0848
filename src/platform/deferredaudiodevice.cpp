#include "platform/deferredaudiodevice.h"

AudioDevice& DeferredAudioDevice::Device() const {
  if (!device_) {
    AudioDevice* card = find_();
    device_ = card ? card : &missingCard_;
    device_->SetWaveVolume(WaveVolume());
  }
  return *device_;
}

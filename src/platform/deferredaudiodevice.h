#pragma once
// The machine's sound card, looked for only when a sound first needs it:
// finding it starts the sound system and connects to the machine's sound
// server, which a page that plays nothing has no need of. Outputs and
// inputs made before then are the card's own once they first start; until
// then an output is idle and keeps its volume here, as the device keeps the
// device volume. A machine without a card gets the stand-in.
#include <functional>
#include <memory>
#include <utility>

#include "platform/audiodevice.h"

class DeferredAudioDevice : public AudioDevice {
public:
  // `find` gives the card, or null when the machine has none.
  DeferredAudioDevice(std::function<AudioDevice*()> find, AudioDevice& missingCard)
      : find_(std::move(find)), missingCard_(missingCard) {}

  std::unique_ptr<AudioOutput> CreateOutput() override;
  std::unique_ptr<AudioInput> CreateInput() override;
  bool StandsInForMissingCard() const override { return Device().StandsInForMissingCard(); }

protected:
  void WaveVolumeChanged() override {
    if (device_) device_->SetWaveVolume(WaveVolume());
  }

private:
  class Output;
  class Input;
  AudioDevice& Device() const;

  std::function<AudioDevice*()> find_;
  AudioDevice& missingCard_;
  mutable AudioDevice* device_ = nullptr;
};

#pragma once
// The audio device of a machine without sound, and of the tests: outputs
// take their sound from the source at real-time rate and inputs produce
// silence at real-time rate, both measured by the current clock, so that
// positions, ends and recording lengths come out as on a sound card.
#include "platform/audiodevice.h"

class NullAudioDevice : public AudioDevice {
public:
  // `forMissingCard`: the device stands in for the sound card of a machine
  // that has none (the tests' device does not).
  explicit NullAudioDevice(bool forMissingCard = false) : forMissingCard_(forMissingCard) {}

  std::unique_ptr<AudioOutput> CreateOutput() override;
  std::unique_ptr<AudioInput> CreateInput() override;
  bool StandsInForMissingCard() const override { return forMissingCard_; }

private:
  bool forMissingCard_;
};

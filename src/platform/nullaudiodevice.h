#pragma once
// The audio device of a machine without sound, and of the tests: outputs
// take their sound from the source at real-time rate and inputs produce
// silence at real-time rate, both measured by the current clock, so that
// positions, ends and recording lengths come out as on a sound card.
#include "platform/audiodevice.h"

class NullAudioDevice : public AudioDevice {
public:
  std::unique_ptr<AudioOutput> CreateOutput() override;
  std::unique_ptr<AudioInput> CreateInput() override;
};

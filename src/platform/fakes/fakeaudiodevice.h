#pragma once
// An audio device for tests: it plays and captures at real-time rate under
// the current clock like the null device, and keeps every playback's format
// and the bytes played, while its inputs give the bytes of a pattern in
// place of silence.
#include <string>
#include <vector>

#include "platform/audiodevice.h"

class FakeAudioDevice : public AudioDevice {
public:
  struct Playback {
    PcmFormat Format;
    std::string Played;
    bool Ended = false;  // played out, stopped, or its output went
  };
  // In the order the playbacks started, on any output of the device.
  std::vector<Playback> Playbacks;
  // What inputs capture, repeated; silence when empty.
  std::string CapturePattern;

  // The outputs and inputs must go before the device.
  std::unique_ptr<AudioOutput> CreateOutput() override;
  std::unique_ptr<AudioInput> CreateInput() override;
};

#pragma once
// A sound channel for tests: keeps a copy of every sound it is asked to play.
#include <string>
#include <string_view>
#include <vector>

#include "platform/wavechannel.h"

class RecordingWaveChannel : public WaveChannel {
public:
  std::vector<std::string> played;
  void Play(std::string_view wav) override { played.emplace_back(wav); }
  void Stop() override {}
};

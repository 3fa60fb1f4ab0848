#pragma once
// Playing WAV sound from memory on the one process-wide channel: a new sound
// stops the one playing, and the channel keeps its own copy of the bytes, so
// the caller's buffer may go at once. Programs install the real channel;
// until then, and in tests, a silent one serves.
#include <string_view>

#include "base/service.h"

class WaveChannel {
public:
  virtual ~WaveChannel() = default;
  // Starts playing a whole RIFF WAV file held in memory and returns at once.
  virtual void Play(std::string_view wav) = 0;
  virtual void Stop() = 0;

  // A channel that plays nothing.
  static WaveChannel& Fallback();
};

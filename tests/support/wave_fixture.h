#pragma once
// WAV files for the tests of sounds that play and then run a call: 8-bit
// mono silence whose length follows from its byte rate and data size.
#include <cstdint>
#include <string>

#include "platform/pcm.h"
#include "platform/wavefile.h"

// `dataSize` bytes of silence at `bytesPerSecond` (0: a header without a
// byte rate, which no player can time).
inline std::string SilentWave(int bytesPerSecond, std::uint32_t dataSize) {
  return WaveHeader(PcmFormat{bytesPerSecond, 1, 8}, dataSize) + std::string(dataSize, '\x80');
}

#pragma once
// PCM sound: its format, and the source from which an output pulls it.
#include <cstdint>

// Interleaved little-endian samples: unsigned for 8 bits, signed for 16.
struct PcmFormat {
  int SampleRate = 0;
  int Channels = 0;
  int BitsPerSample = 0;

  int BlockAlign() const { return Channels * BitsPerSample / 8; }
  int BytesPerSecond() const { return SampleRate * BlockAlign(); }
  bool operator==(const PcmFormat&) const = default;
};

class PcmSource {
public:
  virtual ~PcmSource() = default;
  // Fills `buffer` with up to `count` bytes of whole sample frames and gives
  // the number written; 0 means the sound has ended.
  virtual std::int64_t ReadPcm(char* buffer, std::int64_t count) = 0;
};

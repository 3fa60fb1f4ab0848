#pragma once
// RIFF WAV files held in memory: finding the format block and the data
// chunk, the header of a PCM file, and a sound's length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pcm.h"

// The format tag of plain PCM samples.
constexpr int kWavePcm = 1;
// "RIFF", size, "WAVE", a 16-byte "fmt " chunk, "data", size.
constexpr std::size_t kWaveHeaderSize = 44;

struct WaveInfo {
  int FormatTag = 0;
  int Channels = 0;
  int SampleRate = 0;
  std::uint32_t AvgBytesPerSec = 0;
  int BitsPerSample = 0;
  // As the data chunk declares it; the file may hold fewer bytes.
  std::uint32_t DataSize = 0;
  std::size_t DataOffset = 0;
};

// Walks the chunks after "RIFF" size "WAVE" to a "fmt " chunk of at least 16
// bytes and then to the "data" chunk. Nothing when the bytes are not such a
// file. The RIFF size is not relied on (files written by older versions of
// the recorder give the whole file's size there).
std::optional<WaveInfo> ReadWaveHeader(std::string_view bytes);

// The format to play, for 8 or 16-bit PCM with channels and a rate.
std::optional<PcmFormat> PlayableFormat(const WaveInfo& info);

// The header of a PCM file holding `dataSize` bytes of samples; its RIFF
// size is that of the whole file less 8.
std::string WaveHeader(const PcmFormat& format, std::uint32_t dataSize);

// Data size x 1000 / average bytes per second in 64 bits, cut to whole
// milliseconds (or rounded to the nearest, halves to even); 0 when the rate
// is 0.
std::int64_t WaveLengthMs(const WaveInfo& info);
std::int64_t WaveLengthMsRounded(const WaveInfo& info);

/*
 * Reads and writes the headers of RIFF WAV files in memory and turns a parsed header into a play
 * length. ReadWaveHeader walks the chunks with the little-endian readers below, and PlayableFormat
 * screens its result. WaveHeader writes a 44-byte PCM header with the byte writers.
 */
#include "platform/wavefile.h"

#include "base/sysutils.h"

namespace {

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  // Bytes go through unsigned char so that values of 0x80 and up do not sign-extend. Callers keep
  // at + 3 in range.
  auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

int Le16(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

void Put16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8 & 0xFF));
}

constexpr std::size_t kChunkHead = 8;
constexpr std::uint32_t kFormatBlockSize = 16;

}  // namespace

std::optional<WaveInfo> ReadWaveHeader(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
  WaveInfo info;
  bool haveFormat = false;
  // 64-bit offsets: chunk sizes near 4 GB must not wrap.
  std::uint64_t at = 12;
  // Requiring a full 8-byte chunk head keeps the id and size reads in range; a shorter tail ends
  // the walk with nothing.
  while (at + kChunkHead <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = Le32(bytes, at + 4);
    const std::uint64_t body = at + kChunkHead;
    // Only the first fmt chunk counts; a data chunk seen before it is skipped like any other.
    if (id == "fmt " && !haveFormat) {
      if (size < kFormatBlockSize || body + kFormatBlockSize > bytes.size()) return std::nullopt;
      info.FormatTag = Le16(bytes, body);
      info.Channels = Le16(bytes, body + 2);
      info.SampleRate = static_cast<int>(Le32(bytes, body + 4) & 0x7FFFFFFF);
      info.AvgBytesPerSec = Le32(bytes, body + 8);
      info.BitsPerSample = Le16(bytes, body + 14);
      haveFormat = true;
    } else if (id == "data" && haveFormat) {
      info.DataSize = size;
      info.DataOffset = static_cast<std::size_t>(body);
      return info;
    }
    // A 5-byte chunk at offset 12 is followed by the next one at 12 + 8 + 5 + 1 = 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

std::optional<PcmFormat> PlayableFormat(const WaveInfo& info) {
  if (info.FormatTag != kWavePcm || (info.BitsPerSample != 8 && info.BitsPerSample != 16) || info.Channels < 1 ||
      info.SampleRate < 1)
    return std::nullopt;
  return PcmFormat{info.SampleRate, info.Channels, info.BitsPerSample};
}

std::string WaveHeader(const PcmFormat& format, std::uint32_t dataSize) {
  std::string out;
  out.reserve(kWaveHeaderSize);
  out += "RIFF";
  // The RIFF size is the 36 header bytes after it plus the samples, so 1000 sample bytes give
  // 1036.
  Put32(out, static_cast<std::uint32_t>(kWaveHeaderSize - 8) + dataSize);
  out += "WAVEfmt ";
  Put32(out, kFormatBlockSize);
  Put16(out, kWavePcm);
  Put16(out, format.Channels);
  Put32(out, static_cast<std::uint32_t>(format.SampleRate));
  Put32(out, static_cast<std::uint32_t>(format.BytesPerSecond()));
  Put16(out, format.BlockAlign());
  Put16(out, format.BitsPerSample);
  out += "data";
  Put32(out, dataSize);
  return out;
}

std::int64_t WaveLengthMs(const WaveInfo& info) {
  if (info.AvgBytesPerSec == 0) return 0;
  // For example, 44100 bytes at 88200 per second give 500 ms.
  return static_cast<std::int64_t>(info.DataSize) * 1000 / info.AvgBytesPerSec;
}

std::int64_t WaveLengthMsRounded(const WaveInfo& info) {
  if (info.AvgBytesPerSec == 0) return 0;
  // Exact in a double: the product stays below 2^53.
  return Round(static_cast<double>(info.DataSize) * 1000 / info.AvgBytesPerSec);
}

// Sounds from book packages and script-loaded slot files: any bytes must
// read as a WAV file or an Ogg Vorbis sound, or be refused, and a sound that
// opens must play, seek and end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/streams.h"
#include "platform/wavefile.h"
#include "platform/wavesource.h"
#include "sound/vorbisdecoder.h"

namespace {

// Enough sound to pass a few pages, short enough for the fuzzer's pace.
constexpr std::int64_t kMostBytes = 1 << 20;

void Drain(PcmSource& source) {
  char buffer[4096];
  for (std::int64_t total = 0, n; total < kMostBytes && (n = source.ReadPcm(buffer, sizeof buffer)) > 0;) total += n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const auto info = ReadWaveHeader(bytes)) {
    WaveLengthMs(*info);
    WaveLengthMsRounded(*info);
  }
  if (auto wave = WaveSource::Open(bytes)) Drain(*wave);

  const TMemoryStream stream(bytes);
  VorbisDecoder decoder;
  if (!decoder.Open(stream)) return 0;
  decoder.TotalMs();
  Drain(decoder);
  decoder.SeekFrame(decoder.TotalFrames() / 2);
  Drain(decoder);
  decoder.SeekFrame(0);
  Drain(decoder);
  return 0;
}

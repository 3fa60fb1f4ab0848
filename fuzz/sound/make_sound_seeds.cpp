// Writes a short WAV sound and a short Ogg Vorbis sound into the folder
// given.
#include <filesystem>
#include <string>

#include "base/streams.h"
#include "platform/wavefile.h"
#include "support/ogg_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::string samples;
  for (int i = 0; i < 800; ++i) samples += static_cast<char>(i * 37);
  WriteFileBytes(folder / "seed.wav", WaveHeader(PcmFormat{8000, 1, 16}, 800) + samples);
  WriteFileBytes(folder / "seed.ogg", EncodeOggTone(4000, 8000, 1));
  return 0;
}

// stonesound: writes a short Ogg Vorbis sound of a few stones put on a
// wooden board, one after the other.
//   stonesound OUT.ogg
// The sound is computed, not recorded: each stone is a short click (a
// decaying burst of noise) over the ring of the board (two decaying tones).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "oggencoder.h"

namespace {

constexpr int kRate = 22050;
// When each stone lands, in seconds from the start.
constexpr double kStoneTimes[] = {0.15, 0.85, 1.35, 2.2};
constexpr double kLengthSeconds = 3.0;
constexpr float kQuality = 0.3f;

std::vector<float> StoneSamples() {
  std::vector<float> samples(static_cast<std::size_t>(kLengthSeconds * kRate), 0.0f);
  // A fixed seed: the build makes the same file every time.
  std::mt19937 noise(7);
  std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
  for (double start : kStoneTimes) {
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < samples.size(); ++i) {
      const double t = static_cast<double>(i - first) / kRate;
      const double click = spread(noise) * std::exp(-t * 180.0);
      const double ring = std::sin(2 * M_PI * 1250 * t) * std::exp(-t * 40.0) +
                          0.6 * std::sin(2 * M_PI * 2630 * t) * std::exp(-t * 55.0);
      samples[i] += static_cast<float>(0.45 * click + 0.3 * ring);
    }
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: stonesound OUT.ogg\n", stderr);
    return 2;
  }
  const std::optional<std::string> ogg = EncodeOggVorbis(StoneSamples(), kRate, 1, kQuality);
  if (!ogg) {
    std::fputs("stonesound: the encoder refused its settings\n", stderr);
    return 1;
  }
  std::ofstream file(argv[1], std::ios::binary);
  file.write(ogg->data(), static_cast<std::streamsize>(ogg->size()));
  if (!file.flush()) {
    std::fprintf(stderr, "stonesound: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

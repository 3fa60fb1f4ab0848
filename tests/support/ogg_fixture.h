#pragma once
// Ogg Vorbis sounds for the tests, the benchmark and the fuzz seeds: a tone
// encoded with the shared encoder, so that no sound file is checked in.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "oggencoder.h"

// `frames` sample frames of a 440 Hz tone at `rate` in `channels`.
inline std::string EncodeOggTone(long frames, int rate, int channels, float quality = 0.1f) {
  const double step = 2 * M_PI * 440 / rate;
  std::vector<float> samples;
  samples.reserve(static_cast<std::size_t>(frames * channels));
  for (long i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) samples.push_back(static_cast<float>(0.4 * std::sin(step * i)));
  std::optional<std::string> ogg = EncodeOggVorbis(samples, rate, channels, quality);
  if (!ogg) std::abort();
  return *ogg;
}

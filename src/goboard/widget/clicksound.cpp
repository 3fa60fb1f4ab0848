/*
 * ClickSoundWav builds the sound on its first call and keeps it in a function-local static, so
 * every later call returns the same string. MakeWav writes the header for kFormat and then each
 * sample from Sample, low byte first.
 */
#include "goboard/widget/clicksound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/wavefile.h"

namespace {

constexpr PcmFormat kFormat{22050, 1, 16};
// 22050 × 45 / 1000 = 992 samples, since integer division drops the fraction.
constexpr int kSamples = kFormat.SampleRate * 45 / 1000;  // 45 ms

// Two damped partials of a stone set on a wooden board, with a sharp onset.
std::int16_t Sample(int n) {
  const double t = static_cast<double>(n) / kFormat.SampleRate;
  const double body = std::sin(2 * std::numbers::pi * 1150 * t) * std::exp(-t * 140);
  const double ring = 0.45 * std::sin(2 * std::numbers::pi * 2870 * t) * std::exp(-t * 260);
  const double attack = std::min(1.0, n / 12.0);
  // Each partial peaks at most at 1 and 0.45, so the sum is at most 1.45. Scaled by 0.6 that is
  // 0.87 of 32767, which stays inside int16.
  return static_cast<std::int16_t>(std::lround(attack * (body + ring) * 0.6 * 32767));
}

std::string MakeWav() {
  // Mono 16-bit means two bytes per sample: 992 × 2 = 1984 data bytes.
  std::string wav = WaveHeader(kFormat, kSamples * 2);
  for (int n = 0; n < kSamples; ++n) {
    const auto v = static_cast<std::uint16_t>(Sample(n));
    wav.push_back(static_cast<char>(v & 0xFF));
    wav.push_back(static_cast<char>(v >> 8));
  }
  return wav;
}

}  // namespace

const std::string& ClickSoundWav() {
  static const std::string wav = MakeWav();
  return wav;
}

#include "goboard/widget/clicksound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr int kSampleRate = 22050;
constexpr int kSamples = kSampleRate * 45 / 1000;  // 45 ms

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Two damped partials of a stone set on a wooden board, with a sharp onset.
std::int16_t Sample(int n) {
  const double t = static_cast<double>(n) / kSampleRate;
  const double body = std::sin(2 * std::numbers::pi * 1150 * t) * std::exp(-t * 140);
  const double ring = 0.45 * std::sin(2 * std::numbers::pi * 2870 * t) * std::exp(-t * 260);
  const double attack = std::min(1.0, n / 12.0);
  return static_cast<std::int16_t>(std::lround(attack * (body + ring) * 0.6 * 32767));
}

std::string MakeWav() {
  const std::uint32_t dataBytes = kSamples * 2;
  std::string wav = "RIFF";
  Put32(wav, 36 + dataBytes);
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, kSampleRate);
  Put32(wav, kSampleRate * 2);
  Put16(wav, 2);
  Put16(wav, 16);
  wav += "data";
  Put32(wav, dataBytes);
  for (int n = 0; n < kSamples; ++n) Put16(wav, static_cast<std::uint16_t>(Sample(n)));
  return wav;
}

}  // namespace

const std::string& ClickSoundWav() {
  static const std::string wav = MakeWav();
  return wav;
}

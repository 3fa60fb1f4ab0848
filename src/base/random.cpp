/*
 * Wraps a 64-bit Mersenne Twister; the process-wide generator is built on first use, seeded from
 * std::random_device.
 */
#include "base/random.h"

TRandom::TRandom() : engine_(std::random_device{}()) {}

int TRandom::Next(int range) {
  if (range < 1) return 0;
  return std::uniform_int_distribution<int>(0, range - 1)(engine_);
}

double TRandom::NextReal() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

TRandom& ProcessRandom() {
  static TRandom generator;
  return generator;
}

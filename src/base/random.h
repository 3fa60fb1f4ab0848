#pragma once
// Private pseudo-random generators, each seeded once.
#include <cstdint>
#include <random>

class TRandom {
public:
  TRandom();  // seeded from the system's entropy source
  explicit TRandom(std::uint64_t seed) : engine_(seed) {}
  // An integer in [0, range); 0 when range < 1.
  int Next(int range);
  // A real in [0, 1).
  double NextReal();

private:
  std::mt19937_64 engine_;
};

// The process-wide generator, for code that the system seeds once.
TRandom& ProcessRandom();

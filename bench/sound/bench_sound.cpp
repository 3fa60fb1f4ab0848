// Decoding a three-minute Ogg Vorbis sound (44100 Hz, stereo) from memory
// with the player's decoder, against libvorbisfile alone over plain memory
// callbacks, both in the 8 KB pieces that an output takes. Prints the times
// and their ratio.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sound/vorbisdecoder.h"
#include "support/ogg_fixture.h"

namespace {

constexpr int kRate = 44100;
// 180 s at 44100 Hz is 7,938,000 frames per channel; at 4 bytes per stereo frame, a full decode
// yields 31,752,000 PCM bytes.
constexpr long kFrames = 180L * kRate;
constexpr int kRounds = 7;
constexpr int kPiece = 8192;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times opening and decoding together and reports the PCM byte total through `bytes`; the loop
// stops at the first read that returns zero or less.
double DecodeWithPlayer(const TMemoryStream& sound, std::int64_t& bytes) {
  const auto start = std::chrono::steady_clock::now();
  VorbisDecoder decoder;
  if (!decoder.Open(sound)) std::abort();
  char buffer[kPiece];
  bytes = 0;
  for (std::int64_t n; (n = decoder.ReadPcm(buffer, kPiece)) > 0;) {
    benchmark::DoNotOptimize(buffer);
    bytes += n;
  }
  return Since(start);
}

// A read position over a string the struct does not own, so the string must outlive the
// OggVorbis_File that reads through it.
struct Memory {
  const std::string* bytes;
  std::size_t at = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* self) {
  Memory& m = *static_cast<Memory*>(self);
  // Counts whole items only: with size 1, count 8192 and 100 bytes left, n is 100; at the end n is
  // 0, which ends the stream.
  const std::size_t n = std::min(size * count, m.bytes->size() - m.at) / size;
  std::memcpy(out, m.bytes->data() + m.at, n * size);
  m.at += n * size;
  return n;
}

int SeekMemory(void* self, ogg_int64_t offset, int whence) {
  Memory& m = *static_cast<Memory*>(self);
  const auto size = static_cast<ogg_int64_t>(m.bytes->size());
  // SEEK_SET counts from 0, SEEK_CUR from the position, anything else from the end; a target
  // outside the string returns -1 and leaves the position as it was.
  const ogg_int64_t to = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m.at) : size) + offset;
  if (to < 0 || to > size) return -1;
  m.at = static_cast<std::size_t>(to);
  return 0;
}

long TellMemory(void* self) { return static_cast<long>(static_cast<Memory*>(self)->at); }

double DecodeWithLibrary(const std::string& sound, std::int64_t& bytes) {
  const auto start = std::chrono::steady_clock::now();
  Memory memory{&sound};
  OggVorbis_File vf;
  // With no close callback, ov_clear leaves the string alone.
  if (ov_open_callbacks(&memory, &vf, nullptr, 0, ov_callbacks{ReadMemory, SeekMemory, nullptr, TellMemory}) != 0)
    std::abort();
  char buffer[kPiece];
  bytes = 0;
  int link = 0;
  // Asks for little-endian, 16-bit, signed samples, which makes each stereo frame 4 bytes.
  for (long n; (n = ov_read(&vf, buffer, kPiece, 0, 2, 1, &link)) > 0;) {
    benchmark::DoNotOptimize(buffer);
    bytes += n;
  }
  ov_clear(&vf);
  return Since(start);
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  const std::string bytes = EncodeOggTone(kFrames, kRate, 2, 0.4f);
  const TMemoryStream sound(bytes);
  std::printf("sound: 180 s, %d Hz stereo, %.1f MB of Ogg Vorbis\n", kRate, bytes.size() / 1048576.0);
  std::int64_t ours = 0, peer = 0;
  DecodeWithPlayer(sound, ours);  // warm the caches and the allocator
  DecodeWithLibrary(bytes, peer);
  // Both decoders must give the same byte count, and exactly 4 bytes per frame, for the times to
  // be comparable.
  if (ours != peer || ours != kFrames * 4) std::abort();
  std::vector<double> player, library;
  // Each round runs both decoders back to back, so a slowdown in one round hits both sides.
  for (int round = 0; round < kRounds; ++round) {
    player.push_back(DecodeWithPlayer(sound, ours));
    library.push_back(DecodeWithLibrary(bytes, peer));
  }
  const double a = Median(player), b = Median(library);
  std::printf("decode with the player's decoder (VorbisDecoder):   %8.1f ms\n", a);
  std::printf("decode with libvorbisfile alone, memory callbacks:  %8.1f ms\n", b);
  std::printf("(medians of %d rounds, %.1f MB of PCM each)\n", kRounds, ours / 1048576.0);
  std::printf("ratio: %.3f\n", a / b);
  return 0;
}

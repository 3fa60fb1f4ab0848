#pragma once
// zlib streams (RFC 1950) of the package format: an inflater that reads a
// bounded run of compressed bytes from a stream and gives its output in
// pieces, and compression at the default level.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/streams.h"

// Inflates one zlib stream of `compressedSize` bytes that starts at the
// source's current position; never reads beyond those bytes. Restart turns
// it to another stream, keeping zlib's state and the input buffer, so that
// one inflater serves any number of members.
class TInflater {
public:
  // Largest piece a single Read asks zlib for, and the size of the input
  // buffer: large pieces keep zlib's per-call work (its window copy among
  // it) small against the bytes inflated, while what the inflater holds
  // stays one piece of input.
  static constexpr std::int64_t kPieceSize = 1 << 18;

  TInflater(TStream& source, std::int64_t compressedSize);
  ~TInflater();
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  // Inflates up to `count` bytes (at most kPieceSize) into `out`; gives the
  // number of bytes that came: fewer at the end of the stream, 0 after it
  // or after damage.
  std::int64_t Read(char* out, std::int64_t count);
  // Reads on to the end of the stream and gives true when the stream ended
  // there with a good check value and no further output, that is, when the
  // stream held exactly the bytes read so far.
  bool EndsHere();
  // Forgets the stream read so far and starts on the next one.
  void Restart(TStream& source, std::int64_t compressedSize);

private:
  // Refills the input buffer once it is used up.
  void Fill();

  struct State;
  std::unique_ptr<State> state_;
  TStream* source_;
  std::int64_t inputLeft_;
  bool ended_ = false;
  bool failed_ = false;
  std::vector<char> input_;
};

// Compresses `bytes` into one zlib stream at the default level.
std::string CompressZlib(std::string_view bytes);

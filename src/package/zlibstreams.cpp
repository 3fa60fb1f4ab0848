/*
 * Wraps zlib's inflater and one-shot compression. The inflater pulls compressed bytes from its
 * source one buffer at a time and counts down the bytes its member still allows, so it never reads
 * past the member. It hands inflate's output to the caller in pieces of at most kPieceSize. The
 * ended and failed flags make every later Read give 0, until Restart resets the same z_stream and
 * reuses the buffer for the next member.
 */
#include "package/zlibstreams.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

// Value-initialised, so zalloc, zfree and opaque are null and zlib uses its default allocator;
// next_in and avail_in start empty, as inflateInit expects.
struct TInflater::State {
  z_stream z{};
};

TInflater::TInflater(TStream& source, std::int64_t compressedSize)
    : state_(std::make_unique<State>()),
      source_(&source),
      inputLeft_(std::max<std::int64_t>(0, compressedSize)),
      input_(static_cast<std::size_t>(kPieceSize)) {
  if (inflateInit(&state_->z) != Z_OK) throw std::runtime_error("zlib cannot start inflating");
}

TInflater::~TInflater() { inflateEnd(&state_->z); }

void TInflater::Restart(TStream& source, std::int64_t compressedSize) {
  // inflateReset keeps the allocated window and state. Clearing next_in and avail_in drops any
  // bytes buffered for the previous member, so they cannot feed the next one.
  if (inflateReset(&state_->z) != Z_OK) throw std::runtime_error("zlib cannot start inflating");
  state_->z.next_in = nullptr;
  state_->z.avail_in = 0;
  source_ = &source;
  inputLeft_ = std::max<std::int64_t>(0, compressedSize);
  ended_ = false;
  failed_ = false;
}

void TInflater::Fill() {
  // Refills only once zlib has taken every buffered byte, so no input is skipped. Once the
  // member's bytes are counted out, nothing more is read from the source.
  if (state_->z.avail_in > 0 || inputLeft_ == 0) return;
  // With 300000 bytes left and a 262144-byte buffer, the first fill reads 262144 and the next one
  // reads 37856.
  std::int64_t want = std::min<std::int64_t>(inputLeft_, static_cast<std::int64_t>(input_.size()));
  std::int64_t got = source_->Read(input_.data(), want);
  if (got <= 0) {
    inputLeft_ = 0;  // the source ended early
    return;
  }
  inputLeft_ -= got;
  state_->z.next_in = reinterpret_cast<Bytef*>(input_.data());
  state_->z.avail_in = static_cast<uInt>(got);
}

std::int64_t TInflater::Read(char* out, std::int64_t count) {
  if (ended_ || failed_ || count <= 0) return 0;
  z_stream& z = state_->z;
  z.next_out = reinterpret_cast<Bytef*>(out);
  // Capping at kPieceSize also keeps the count within zlib's uInt.
  z.avail_out = static_cast<uInt>(std::min(count, kPieceSize));
  const uInt wanted = z.avail_out;
  while (z.avail_out > 0) {
    Fill();
    int rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      ended_ = true;
      break;
    }
    // Input is always at hand when some is left, so no progress (Z_BUF_ERROR)
    // means the compressed bytes ran out before the stream ended.
    if (rc != Z_OK) {
      failed_ = true;
      break;
    }
  }
  // The bytes produced are what avail_out lost since the call began, including when the loop
  // stopped at the end of the stream or on damage.
  return static_cast<std::int64_t>(wanted - z.avail_out);
}

bool TInflater::EndsHere() {
  char extra;
  // Asks for one byte at a time until the stream ends or fails. Any byte that comes is output
  // beyond what the caller took, and ended_ is set only by Z_STREAM_END.
  while (!ended_ && !failed_)
    if (Read(&extra, 1) != 0) return false;
  return ended_;
}

std::string CompressZlib(std::string_view bytes) {
  // compress2 takes uLong sizes, so a larger input is refused before its size would be cut.
  if (bytes.size() > std::numeric_limits<uLong>::max()) throw std::length_error("Too much data to compress");
  // compressBound is the largest size the output can reach, so one call is enough. compress2 then
  // sets size to the real length and the string is trimmed to it.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                     static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) throw std::runtime_error("zlib cannot compress");
  out.resize(size);
  return out;
}

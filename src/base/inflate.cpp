/*
 * Inflates the input as one zlib stream, 16384 bytes of output at a time, stopping once the result
 * passes the limit.
 */
#include "base/inflate.h"

#include <zlib.h>

#include <climits>

std::optional<std::string> InflateBytes(std::string_view data, DeflateWrapper wrapper, std::size_t limit,
                                        bool* overLimit) {
  if (data.size() > UINT_MAX) return std::nullopt;
  // Negative bits mean bare deflate; adding 32 lets zlib detect a gzip or zlib header.
  const int windowBits = wrapper == DeflateWrapper::Raw ? -15 : wrapper == DeflateWrapper::Gzip ? 15 + 32 : 15;
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buffer[16384];
  int rc;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buffer, sizeof buffer - z.avail_out);
    // Checked after each append, so at most 16384 bytes beyond the limit are held before stopping.
    if (out.size() > limit) {
      rc = Z_MEM_ERROR;
      if (overLimit) *overLimit = true;
    }
  } while (rc == Z_OK);
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

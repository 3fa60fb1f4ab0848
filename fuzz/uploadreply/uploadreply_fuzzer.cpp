// The upload-reply reader over arbitrary bytes, fed in pieces whose sizes
// come from the input's first byte, as a server's writes would cut them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/http/uploadreply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  TUploadReply reply(1 << 16);
  bool complete = false;
  while (!bytes.empty() && !complete) {
    reply.Append(bytes.substr(0, piece));
    bytes.remove_prefix(std::min(piece, bytes.size()));
    complete = reply.Complete();
  }
  if (auto body = reply.Body(); body && body->size() > (1u << 16)) __builtin_trap();
  return 0;
}

// The HTTP reply reader over arbitrary bytes, fed in pieces whose sizes
// come from the input's first byte, as a server's writes would cut them.
// A reader that hands its body to a sink must give the same bytes as one
// that keeps it; a reply without a body says why; the reader of a reply to
// HEAD ends no later than the headers do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/http/httpreply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  HttpReply reply(1 << 16);
  std::string streamed;
  HttpReply sunk(1 << 16, [&](std::string_view p) { streamed.append(p); });
  HttpReply head = HttpReply::ToHead(1 << 16);
  bool complete = false;
  while (!bytes.empty() && !complete) {
    reply.Append(bytes.substr(0, piece));
    sunk.Append(bytes.substr(0, piece));
    if (!head.Complete()) head.Append(bytes.substr(0, piece));
    bytes.remove_prefix(std::min(piece, bytes.size()));
    complete = reply.Complete();
  }
  if (complete && !head.Complete()) __builtin_trap();
  head.Finish();
  auto body = reply.TakeBody();
  if (body.has_value() != (reply.Failure() == HttpReply::Fault::None)) __builtin_trap();
  if (body && body->size() > (1u << 16)) __builtin_trap();
  if (body && (!sunk.Finish() || streamed != *body)) __builtin_trap();
  return 0;
}

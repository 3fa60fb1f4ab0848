#pragma once
// Writers of length-prefixed binary blocks (little-endian), from which the
// reader builds its global data blocks:
//   stream block: signed 64-bit size, then the source's bytes;
//   string block: signed 32-bit length, then the text's bytes.
#include <cstdint>
#include <string_view>

#include "base/streams.h"

void WriteStreamInt32(TMemoryStream& target, std::int32_t value);
void WriteStreamInt64(TMemoryStream& target, std::int64_t value);

// Writes the stream block of `source` at the target's position: the size,
// then (unless it is 0) the source from its beginning, copied in pieces of
// 20480 bytes until a read yields nothing.
void AppendStreamWithSize(TMemoryStream& target, TStream& source);

// Writes the string block of `text`. A text too long for a 32-bit length
// throws EStreamError.
void AppendStringWithLength(TMemoryStream& target, std::string_view text);

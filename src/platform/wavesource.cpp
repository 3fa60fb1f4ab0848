/*
 * Parses the WAV header once and keeps the file; ReadPcm copies from that copy between two
 * offsets.
 */
#include "platform/wavesource.h"

#include <algorithm>
#include <cstring>

#include "platform/wavefile.h"

std::unique_ptr<WaveSource> WaveSource::Open(std::string bytes) {
  const std::optional<WaveInfo> info = ReadWaveHeader(bytes);
  if (!info) return nullptr;
  const std::optional<PcmFormat> format = PlayableFormat(*info);
  if (!format) return nullptr;
  std::unique_ptr<WaveSource> source(new WaveSource);
  source->format_ = *format;
  source->next_ = info->DataOffset;
  // ReadWaveHeader only returns a DataOffset at most the size of the bytes, so this subtraction
  // cannot wrap.
  const std::size_t available = std::min<std::size_t>(info->DataSize, bytes.size() - info->DataOffset);
  // A last frame cut short is not played.
  const std::size_t block = static_cast<std::size_t>(format->BlockAlign());
  // For example, 1003 available bytes with a block of 4 end 1000 bytes past the offset.
  source->end_ = info->DataOffset + available / block * block;
  source->bytes_ = std::move(bytes);
  return source;
}

std::int64_t WaveSource::ReadPcm(char* buffer, std::int64_t count) {
  // A negative count reads nothing, and at the end 0 is returned.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), end_ - next_);
  std::memcpy(buffer, bytes_.data() + next_, n);
  next_ += n;
  return static_cast<std::int64_t>(n);
}

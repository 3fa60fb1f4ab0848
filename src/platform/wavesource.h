#pragma once
// The samples of a PCM WAV file as a source to play, from a copy of the
// file that the source keeps, so that the caller's bytes may change or go.
#include <memory>
#include <string>

#include "platform/pcm.h"

class WaveSource : public PcmSource {
public:
  // Nothing when the bytes are no WAV file of 8 or 16-bit PCM. A data chunk
  // that declares more than the file holds plays what is there.
  static std::unique_ptr<WaveSource> Open(std::string bytes);

  const PcmFormat& Format() const { return format_; }
  std::int64_t ReadPcm(char* buffer, std::int64_t count) override;

private:
  WaveSource() = default;

  std::string bytes_;
  PcmFormat format_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

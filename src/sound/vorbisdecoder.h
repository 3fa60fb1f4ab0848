#pragma once
// Ogg Vorbis sound held in a memory stream, decoded by the Ogg Vorbis
// module (libvorbisfile) into 16-bit PCM for an output to pull.
#include <cstdint>
#include <memory>

#include "base/streams.h"
#include "platform/pcm.h"

class VorbisDecoder : public PcmSource {
public:
  VorbisDecoder();
  ~VorbisDecoder() override;
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  // Opens the sound in `stream`, which must stay while the decoder reads;
  // the decoder keeps its own place and leaves the stream's alone. False
  // when the bytes are no Ogg Vorbis sound or the module is missing.
  bool Open(const TMemoryStream& stream);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  const PcmFormat& Format() const { return format_; }
  std::int64_t TotalMs() const;
  std::int64_t TotalFrames() const;
  // Moves to sample frame `frame`; at or past the last one the sound ends.
  void SeekFrame(std::int64_t frame);

  // Ends at the end of the sound, at damage it cannot pass, and where a
  // chained sound changes its rate or channels.
  std::int64_t ReadPcm(char* buffer, std::int64_t count) override;

private:
  struct File;
  std::unique_ptr<File> file_;
  PcmFormat format_;
  bool ended_ = false;
};

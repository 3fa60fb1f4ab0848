#pragma once
// The interface of the Ogg Vorbis module, which decodes Ogg Vorbis sound
// held in memory with libvorbisfile (modules/vorbis).
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/installnames.h"

// The bytes of a sound, asked for at every read, so that they may move
// while the sound is open.
class VorbisBytes {
public:
  virtual ~VorbisBytes() = default;
  virtual std::string_view Bytes() const = 0;
};

// One open sound, with libvorbisfile's calls on it.
class VorbisFile {
public:
  // What Read gives for a gap in the data, after which decoding goes on.
  static constexpr long kHole = -3;

  virtual ~VorbisFile() = default;
  // The rate and channels of the link `link` (-1: the current one); false
  // when it has none.
  virtual bool Info(int link, long& rate, int& channels) = 0;
  // The length in seconds, below 0 when it cannot be told.
  virtual double TotalSeconds() = 0;
  // The length in sample frames, below 0 when it cannot be told.
  virtual std::int64_t TotalFrames() = 0;
  // False when the frame cannot be reached.
  virtual bool SeekFrame(std::int64_t frame) = 0;
  // Up to `length` bytes of 16-bit signed little-endian samples, the link
  // they came from in `link`: 0 at the end, kHole for a gap, below 0 for
  // damage.
  virtual long Read(char* buffer, int length, int& link) = 0;
};

class VorbisModule {
public:
  static constexpr std::string_view File = installnames::VorbisModule;
  static constexpr const char* Entry = "goreader_vorbis_module";
  static constexpr int Version = 1;

  virtual ~VorbisModule() = default;
  // The sound in `bytes`, which must stay while it is open; null when they
  // hold no Ogg Vorbis sound.
  virtual std::unique_ptr<VorbisFile> Open(const VorbisBytes& bytes) const = 0;
};

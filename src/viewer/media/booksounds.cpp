/*
 * Classifies a sound by its name, applies or undoes the Ogg block exchange in place, and tests
 * whether the bytes open as that kind.
 */
#include "viewer/media/booksounds.h"

#include <algorithm>

#include "base/gbk.h"
#include "platform/wavesource.h"
#include "sound/vorbisdecoder.h"

namespace {

constexpr std::int64_t kSwapBlock = 1024;

}  // namespace

SoundKind KindOfSound(const std::string& Name) {
  const std::string upper = gbk::upper(Name);
  if (gbk::find(upper, ".WAV") != std::string::npos) return SoundKind::Wave;
  if (gbk::find(upper, ".OGG") != std::string::npos) return SoundKind::OggVorbis;
  return SoundKind::None;
}

void SwapOggBlocks(TMemoryStream& Stream) {
  std::int64_t size = Stream.Size();
  if (size < 2 * kSwapBlock) return;
  char* bytes = Stream.Memory();
  // For a 5000-byte sound, bytes 0 to 1023 trade places with bytes 3976 to 4999, in the stream's
  // own memory.
  std::swap_ranges(bytes, bytes + kSwapBlock, bytes + size - kSwapBlock);
}

bool SoundPlays(SoundKind Kind, const TMemoryStream& Bytes) {
  switch (Kind) {
    case SoundKind::Wave: return WaveSource::Open(std::string(Bytes.Bytes())) != nullptr;
    case SoundKind::OggVorbis: return VorbisDecoder().Open(Bytes);
    case SoundKind::None: break;
  }
  return false;
}

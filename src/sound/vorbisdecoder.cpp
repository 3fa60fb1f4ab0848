#include "sound/vorbisdecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Channels beyond this are no sound a book plays.
constexpr int kMaxChannels = 8;

}  // namespace

struct VorbisDecoder::File {
  OggVorbis_File vf{};
  const TMemoryStream* stream = nullptr;
  std::size_t at = 0;

  static std::size_t Read(void* buffer, std::size_t size, std::size_t count, void* self) {
    File& f = *static_cast<File*>(self);
    const std::string& bytes = f.stream->Bytes();
    if (size == 0 || f.at >= bytes.size()) return 0;
    const std::size_t items = std::min(count, (bytes.size() - f.at) / size);
    std::memcpy(buffer, bytes.data() + f.at, items * size);
    f.at += items * size;
    return items;
  }

  static int Seek(void* self, ogg_int64_t offset, int whence) {
    File& f = *static_cast<File*>(self);
    const auto size = static_cast<ogg_int64_t>(f.stream->Bytes().size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f.at) : size;
    if (offset < -base || offset > size - base) return -1;
    f.at = static_cast<std::size_t>(base + offset);
    return 0;
  }

  static long Tell(void* self) { return static_cast<long>(static_cast<File*>(self)->at); }
};

VorbisDecoder::VorbisDecoder() = default;

VorbisDecoder::~VorbisDecoder() { Close(); }

bool VorbisDecoder::Open(const TMemoryStream& stream) {
  Close();
  auto file = std::make_unique<File>();
  file->stream = &stream;
  const ov_callbacks callbacks{&File::Read, &File::Seek, nullptr, &File::Tell};
  // A failed open leaves nothing to clear.
  if (ov_open_callbacks(file.get(), &file->vf, nullptr, 0, callbacks) != 0) return false;
  const vorbis_info* info = ov_info(&file->vf, -1);
  if (!info || info->rate <= 0 || info->channels < 1 || info->channels > kMaxChannels) {
    ov_clear(&file->vf);
    return false;
  }
  format_ = PcmFormat{static_cast<int>(info->rate), info->channels, 16};
  file_ = std::move(file);
  ended_ = false;
  return true;
}

void VorbisDecoder::Close() {
  if (file_) ov_clear(&file_->vf);
  file_.reset();
  ended_ = true;
}

std::int64_t VorbisDecoder::TotalMs() const {
  if (!file_) return 0;
  const double seconds = ov_time_total(&file_->vf, -1);
  return seconds > 0 ? std::llround(seconds * 1000) : 0;
}

std::int64_t VorbisDecoder::TotalFrames() const {
  if (!file_) return 0;
  return std::max<std::int64_t>(ov_pcm_total(&file_->vf, -1), 0);
}

void VorbisDecoder::SeekFrame(std::int64_t frame) {
  if (!file_) return;
  if (frame >= TotalFrames()) {
    ended_ = true;
    return;
  }
  ended_ = ov_pcm_seek(&file_->vf, std::max<std::int64_t>(frame, 0)) != 0;
}

std::int64_t VorbisDecoder::ReadPcm(char* buffer, std::int64_t count) {
  if (!file_ || ended_) return 0;
  // Whole frames only: an output asks for those, and the decoder's last
  // piece must not be split.
  const std::int64_t block = format_.BlockAlign();
  count = count / block * block;
  std::int64_t total = 0;
  while (total < count) {
    int link = 0;
    const long got = ov_read(&file_->vf, buffer + total, static_cast<int>(std::min<std::int64_t>(count - total, 65536)),
                             0 /* little-endian */, 2, 1 /* signed */, &link);
    if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (got <= 0) {
      ended_ = true;
      break;
    }
    const vorbis_info* info = ov_info(&file_->vf, link);
    if (!info || info->rate != format_.SampleRate || info->channels != format_.Channels) {
      ended_ = true;
      break;
    }
    total += got;
  }
  return total;
}

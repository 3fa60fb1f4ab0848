#include "sound/vorbisdecoder.h"

#include <algorithm>
#include <cmath>

#include "platform/pluginmodule.h"
#include "platform/vorbismodule.h"

namespace {

// Channels beyond this are no sound a book plays.
constexpr int kMaxChannels = 8;

}  // namespace

// The open sound, reading the stream's bytes as they stand at each read.
struct VorbisDecoder::File : VorbisBytes {
  const TMemoryStream* stream = nullptr;
  std::unique_ptr<VorbisFile> vf;

  std::string_view Bytes() const override { return stream->Bytes(); }
};

VorbisDecoder::VorbisDecoder() = default;

VorbisDecoder::~VorbisDecoder() { Close(); }

bool VorbisDecoder::Open(const TMemoryStream& stream) {
  Close();
  const VorbisModule* vorbis = PluginInterface<VorbisModule>();
  if (!vorbis) return false;
  auto file = std::make_unique<File>();
  file->stream = &stream;
  file->vf = vorbis->Open(*file);
  if (!file->vf) return false;
  long rate = 0;
  int channels = 0;
  if (!file->vf->Info(-1, rate, channels) || rate <= 0 || channels < 1 || channels > kMaxChannels) return false;
  format_ = PcmFormat{static_cast<int>(rate), channels, 16};
  file_ = std::move(file);
  ended_ = false;
  return true;
}

void VorbisDecoder::Close() {
  file_.reset();
  ended_ = true;
}

std::int64_t VorbisDecoder::TotalMs() const {
  if (!file_) return 0;
  const double seconds = file_->vf->TotalSeconds();
  return seconds > 0 ? std::llround(seconds * 1000) : 0;
}

std::int64_t VorbisDecoder::TotalFrames() const {
  if (!file_) return 0;
  return std::max<std::int64_t>(file_->vf->TotalFrames(), 0);
}

void VorbisDecoder::SeekFrame(std::int64_t frame) {
  if (!file_) return;
  if (frame >= TotalFrames()) {
    ended_ = true;
    return;
  }
  ended_ = !file_->vf->SeekFrame(std::max<std::int64_t>(frame, 0));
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
    const long got =
        file_->vf->Read(buffer + total, static_cast<int>(std::min<std::int64_t>(count - total, 65536)), link);
    if (got == VorbisFile::kHole) continue;  // a gap in the data: decoding goes on after it
    if (got <= 0) {
      ended_ = true;
      break;
    }
    long rate = 0;
    int channels = 0;
    if (!file_->vf->Info(link, rate, channels) || rate != format_.SampleRate || channels != format_.Channels) {
      ended_ = true;
      break;
    }
    total += got;
  }
  return total;
}

// The Ogg Vorbis module: libvorbisfile reading from memory through
// callbacks.
#include "platform/vorbismodule.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Read hands ov_read's result back unchanged, so the hole code must be the same number on both
// sides.
static_assert(VorbisFile::kHole == OV_HOLE);

// Decodes a Vorbis stream from bytes held by reference, so the VorbisBytes must outlive this
// object.
class LibVorbisFile : public VorbisFile {
public:
  explicit LibVorbisFile(const VorbisBytes& bytes) : bytes_(bytes) {}
  ~LibVorbisFile() override {
    if (open_) ov_clear(&vf_);
  }
  LibVorbisFile(const LibVorbisFile&) = delete;
  LibVorbisFile& operator=(const LibVorbisFile&) = delete;

  bool Open() {
    // No close callback, because the bytes belong to the caller.
    const ov_callbacks callbacks{&ReadBytes, &SeekBytes, nullptr, &TellBytes};
    // A failed open leaves nothing to clear.
    open_ = ov_open_callbacks(this, &vf_, nullptr, 0, callbacks) == 0;
    return open_;
  }

  bool Info(int link, long& rate, int& channels) override {
    const vorbis_info* info = ov_info(&vf_, link);
    if (!info) return false;
    rate = info->rate;
    channels = info->channels;
    return true;
  }
  // Link -1 asks for the whole stream, across every logical link.
  double TotalSeconds() override { return ov_time_total(&vf_, -1); }
  std::int64_t TotalFrames() override { return ov_pcm_total(&vf_, -1); }
  bool SeekFrame(std::int64_t frame) override { return ov_pcm_seek(&vf_, frame) == 0; }
  long Read(char* buffer, int length, int& link) override {
    // Asks for signed 16-bit little-endian samples; `link` receives the index of the logical
    // stream that was read.
    return ov_read(&vf_, buffer, length, 0 /* little-endian */, 2, 1 /* signed */, &link);
  }

private:
  // Works like fread over memory: only whole items are copied from the offset, which then
  // advances. For example, with 10 bytes left, size 4 and count 5, it copies 2 items (8 bytes).
  static std::size_t ReadBytes(void* buffer, std::size_t size, std::size_t count, void* self) {
    LibVorbisFile& f = *static_cast<LibVorbisFile*>(self);
    const std::string_view bytes = f.bytes_.Bytes();
    if (size == 0 || f.at_ >= bytes.size()) return 0;
    const std::size_t items = std::min(count, (bytes.size() - f.at_) / size);
    std::memcpy(buffer, bytes.data() + f.at_, items * size);
    f.at_ += items * size;
    return items;
  }

  // Works like fseek: a target before the start or past the end gives -1 and leaves the offset
  // alone. For example, size 100 with SEEK_END and offset -30 moves to 70.
  static int SeekBytes(void* self, ogg_int64_t offset, int whence) {
    LibVorbisFile& f = *static_cast<LibVorbisFile*>(self);
    const auto size = static_cast<ogg_int64_t>(f.bytes_.Bytes().size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f.at_) : size;
    if (offset < -base || offset > size - base) return -1;
    f.at_ = static_cast<std::size_t>(base + offset);
    return 0;
  }

  static long TellBytes(void* self) { return static_cast<long>(static_cast<LibVorbisFile*>(self)->at_); }

  const VorbisBytes& bytes_;
  OggVorbis_File vf_{};
  std::size_t at_ = 0;
  bool open_ = false;
};

class LibVorbis : public VorbisModule {
public:
  // Null when libvorbisfile cannot open the bytes as Vorbis.
  std::unique_ptr<VorbisFile> Open(const VorbisBytes& bytes) const override {
    auto file = std::make_unique<LibVorbisFile>(bytes);
    if (!file->Open()) return nullptr;
    return file;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* goreader_vorbis_module(int version) {
  static const LibVorbis module;
  return version == VorbisModule::Version ? &module : nullptr;
}

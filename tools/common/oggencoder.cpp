/*
 * Encodes interleaved float samples into an in-memory Ogg Vorbis stream. EncodeOggVorbis checks
 * the channel count, then drives one Encoder through Start, Write and Finish in that order. Start
 * sets up libvorbis and writes the three header packets out as pages. Write feeds the samples in
 * chunks and drains each finished block into pages. Finish marks the end of the input and collects
 * the remaining pages into the returned string.
 */
#include "oggencoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>

namespace {

// Frames handed to the encoder at a time.
constexpr std::size_t kChunkFrames = 1024;

// The encoder's state for one stream; freed in the reverse order of making.
class Encoder {
public:
  Encoder() { vorbis_info_init(&info_); }
  // Only a started encoder has its comment, dsp, block and stream state to clear; info was made in
  // the constructor.
  ~Encoder() {
    if (started_) {
      ogg_stream_clear(&stream_);
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
      vorbis_comment_clear(&comment_);
    }
    vorbis_info_clear(&info_);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  bool Start(int rate, int channels, float quality) {
    // On failure nothing beyond info exists, so started_ stays false.
    if (vorbis_encode_init_vbr(&info_, channels, rate, quality) != 0) return false;
    vorbis_comment_init(&comment_);
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, 1);
    started_ = true;
    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp_, &comment_, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& packet : headers) ogg_stream_packetin(&stream_, &packet);
    while (ogg_stream_flush(&stream_, &page_)) WritePage();
    return true;
  }

  void Write(std::span<const float> samples, int channels) {
    // A trailing partial frame is dropped: 10 samples on 3 channels make 3 frames.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    for (std::size_t done = 0; done < frames;) {
      const std::size_t n = std::min(kChunkFrames, frames - done);
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * static_cast<std::size_t>(channels) + c];
      vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
      done += n;
      Drain();
    }
  }

  std::string Finish() {
    // Writing zero frames tells libvorbis the input has ended, so the last blocks and the
    // end-of-stream page come out.
    vorbis_analysis_wrote(&dsp_, 0);
    Drain();
    while (!ended_ && ogg_stream_flush(&stream_, &page_)) WritePage();
    return std::move(out_);
  }

private:
  void WritePage() {
    out_.append(reinterpret_cast<const char*>(page_.header), static_cast<std::size_t>(page_.header_len));
    out_.append(reinterpret_cast<const char*>(page_.body), static_cast<std::size_t>(page_.body_len));
  }
  void Drain() {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
        ogg_stream_packetin(&stream_, &packet);
        while (!ended_ && ogg_stream_pageout(&stream_, &page_)) {
          WritePage();
          ended_ = ogg_page_eos(&page_) != 0;
        }
      }
    }
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
  ogg_page page_;
  bool started_ = false;
  bool ended_ = false;
  std::string out_;
};

}  // namespace

std::optional<std::string> EncodeOggVorbis(std::span<const float> Samples, int Rate, int Channels, float Quality) {
  if (Channels < 1) return std::nullopt;
  Encoder encoder;
  if (!encoder.Start(Rate, Channels, Quality)) return std::nullopt;
  encoder.Write(Samples, Channels);
  return encoder.Finish();
}

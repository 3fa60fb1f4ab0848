// stonesound: writes a short Ogg Vorbis sound of a few stones put on a
// wooden board, one after the other.
//   stonesound OUT.ogg
// The sound is computed, not recorded: each stone is a short click (a
// decaying burst of noise) over the ring of the board (two decaying tones).
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
// When each stone lands, in seconds from the start.
constexpr double kStoneTimes[] = {0.15, 0.85, 1.35, 2.2};
constexpr double kLengthSeconds = 3.0;

std::vector<float> StoneSamples() {
  std::vector<float> samples(static_cast<std::size_t>(kLengthSeconds * kRate), 0.0f);
  // A fixed seed: the build makes the same file every time.
  std::mt19937 noise(7);
  std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
  for (double start : kStoneTimes) {
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < samples.size(); ++i) {
      const double t = static_cast<double>(i - first) / kRate;
      const double click = spread(noise) * std::exp(-t * 180.0);
      const double ring = std::sin(2 * M_PI * 1250 * t) * std::exp(-t * 40.0) +
                          0.6 * std::sin(2 * M_PI * 2630 * t) * std::exp(-t * 55.0);
      samples[i] += static_cast<float>(0.45 * click + 0.3 * ring);
    }
  }
  return samples;
}

// Encodes mono samples; false when the encoder refuses its settings.
bool EncodeOgg(const std::vector<float>& samples, std::string& out) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, kRate, 0.3f) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_page page;
  auto writePage = [&] {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
  };
  ogg_packet headers[3];
  vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
  for (ogg_packet& packet : headers) ogg_stream_packetin(&stream, &packet);
  while (ogg_stream_flush(&stream, &page)) writePage();

  bool ended = false;
  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (!ended && ogg_stream_pageout(&stream, &page)) {
          writePage();
          ended = ogg_page_eos(&page) != 0;
        }
      }
    }
  };
  constexpr std::size_t kChunk = 1024;
  for (std::size_t done = 0; done < samples.size();) {
    const std::size_t n = std::min(kChunk, samples.size() - done);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[done + i];
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    done += n;
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (!ended && ogg_stream_flush(&stream, &page)) writePage();

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: stonesound OUT.ogg\n", stderr);
    return 2;
  }
  std::string ogg;
  if (!EncodeOgg(StoneSamples(), ogg)) {
    std::fputs("stonesound: the encoder refused its settings\n", stderr);
    return 1;
  }
  std::ofstream file(argv[1], std::ios::binary);
  file.write(ogg.data(), static_cast<std::streamsize>(ogg.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "stonesound: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

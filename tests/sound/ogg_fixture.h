/*
 * Encodes a 440 Hz sine tone into an in-memory Ogg Vorbis stream through libvorbisenc and libogg.
 * The three header packets are flushed onto pages of their own, then audio goes in chunks of at
 * most 1024 frames, each drained into packets and pages, and a zero-frame write ends the stream.
 * The library states are cleared in reverse order of setup, and an encoder setup failure aborts
 * the process.
 */
#pragma once
// Ogg Vorbis sounds made with libvorbisenc for the tests, the benchmark and
// the fuzz seeds, so that no sound file is checked in.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

// `frames` sample frames of a 440 Hz tone at `rate` in `channels`.
inline std::string EncodeOggTone(long frames, int rate, int channels, float quality = 0.1f) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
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
        // `ended` stops page output once the end-of-stream page has been written, and the final
        // flush checks it too.
        while (!ended && ogg_stream_pageout(&stream, &page)) {
          writePage();
          ended = ogg_page_eos(&page) != 0;
        }
      }
    }
  };
  // Phase step per frame: at 22050 Hz it is 2π·440/22050, about 0.1254 radians.
  const double step = 2 * M_PI * 440 / rate;
  for (long done = 0; done < frames;) {
    // For example, 16537 frames go in as 16 chunks of 1024 and one of 153.
    const long n = std::min(1024L, frames - done);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = static_cast<float>(0.4 * std::sin(step * (done + i)));
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    done += n;
    drain();
  }
  // Writing zero frames tells the encoder the input has ended, so the drain after it emits the
  // last packets.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (!ended && ogg_stream_flush(&stream, &page)) writePage();

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

/*
 * Builds a GIF byte by byte: a fixed header with a four-entry palette, then for each frame a
 * control block and a full-size image whose pixel codes come from a minimal LZW encoder.
 */
#include "support/gif_writer.h"

namespace {

// Low byte first: 300 gives 2C 01.
void put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// LZW data with a clear code before every second pixel, so that every code
// stays three bits wide and no table is needed.
std::string lzw(const std::vector<std::uint8_t>& pixels) {
  constexpr int kClear = 4, kEnd = 5, kWidth = 3;
  std::string bytes;
  std::uint32_t bits = 0;
  int count = 0;
  // Codes are packed low bits first into a 32-bit buffer and emitted a byte at a time; pixels {1,
  // 2, 3} make six codes, 18 bits, so two bytes come from this loop and the last two bits from the
  // flush below.
  auto put = [&](int code) {
    bits |= static_cast<std::uint32_t>(code) << count;
    count += kWidth;
    while (count >= 8) {
      bytes += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % 2 == 0) put(kClear);
    // Masked to 0..3, so an index of 5 becomes 1.
    put(pixels[i] & 3);
  }
  put(kEnd);
  if (count > 0) bytes += static_cast<char>(bits & 0xFF);
  std::string blocks;
  // Splits into sub-blocks of at most 255 bytes, each led by its length: 600 bytes give 255, 255
  // and 90, then a zero byte ends the data.
  for (std::size_t at = 0; at < bytes.size(); at += 255) {
    std::string part = bytes.substr(at, 255);
    blocks += static_cast<char>(part.size());
    blocks += part;
  }
  return blocks + '\0';
}

}  // namespace

std::string GifBytes(int width, int height, const std::vector<TColor>& palette, const std::vector<GifFrame>& frames,
                     int transparent) {
  std::string out = "GIF89a";
  put16(out, width);
  put16(out, height);
  out += '\x91';  // a global table of four colours
  out += '\0';
  out += '\0';
  for (int i = 0; i < 4; ++i) {
    // Palette entries past the fourth are ignored; missing ones are black.
    TColor c = i < static_cast<int>(palette.size()) ? palette[i] : clBlack;
    out += static_cast<char>(GetRValue(c));
    out += static_cast<char>(GetGValue(c));
    out += static_cast<char>(GetBValue(c));
  }
  out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (const GifFrame& frame : frames) {
    out += "\x21\xF9\x04";
    out += static_cast<char>((1 << 2) | (transparent >= 0 ? 1 : 0));  // keep the frame; transparency
    // Hundredths, truncated: 105 ms gives 10.
    put16(out, frame.delayMs / 10);
    out += static_cast<char>(transparent >= 0 ? transparent : 0);
    out += '\0';
    out += '\x2C';
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out += '\0';
    out += '\x02';
    out += lzw(frame.pixels);
  }
  out += '\x3B';
  return out;
}

// The sample books' board picture: a 9 x 9 board with a few stones (a white
// stone in atari), drawn without the board widget so that it stays the same.
#include "sampleboard.h"

#include <cstdint>
#include <vector>

namespace {

struct Colour {
  std::uint8_t r, g, b;
};

constexpr Colour kWood{222, 184, 110};
constexpr Colour kBlack{20, 20, 20};
constexpr Colour kWhite{245, 245, 240};

struct Stone {
  int x, y;
  bool white;
};

class Picture {
public:
  // Every pixel starts as the wood colour, so only lines and stones are drawn over it.
  explicit Picture(int size) : size_(size), pixels_(static_cast<std::size_t>(size * size), kWood) {}

  // Points off the picture are skipped, so lines and discs near an edge are clipped rather than
  // written out of range.
  void set(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < size_ && y < size_) pixels_[static_cast<std::size_t>(y * size_ + x)] = c;
  }
  // Fills each point whose distance from the centre is at most the radius; a radius of 0 sets the
  // centre alone.
  void disc(int cx, int cy, int radius, Colour c) {
    for (int y = -radius; y <= radius; ++y)
      for (int x = -radius; x <= radius; ++x)
        if (x * x + y * y <= radius * radius) set(cx + x, cy + y, c);
  }

  // Bottom-up rows of B, G, R bytes, each row padded to four bytes.
  std::string bmp() const {
    // For size 190, 570 bytes of pixels round up to 572, so each row gets two zero bytes of
    // padding.
    const int rowBytes = (size_ * 3 + 3) / 4 * 4;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes * size_);
    std::string out;
    auto put16 = [&](std::uint16_t v) { out.append({static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}); };
    auto put32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out += "BM";
    // The 14-byte file header and the 40-byte info header put the pixels at offset 54.
    put32(54 + dataSize);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<std::uint32_t>(size_));
    // A positive height marks the rows as bottom-up, which the loop below writes from the last row
    // to the first.
    put32(static_cast<std::uint32_t>(size_));
    put16(1);
    put16(24);
    put32(0);
    put32(dataSize);
    // 3780 pixels per metre.
    put32(3780);  // 96 DPI
    put32(3780);
    put32(0);
    put32(0);
    for (int y = size_ - 1; y >= 0; --y) {
      for (int x = 0; x < size_; ++x) {
        const Colour& c = pixels_[static_cast<std::size_t>(y * size_ + x)];
        out.append({static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r)});
      }
      out.append(static_cast<std::size_t>(rowBytes - size_ * 3), '\0');
    }
    return out;
  }

private:
  int size_;
  std::vector<Colour> pixels_;
};

Picture DrawSampleBoard(int size) {
  constexpr int kLines = 9;
  Picture picture(size);
  // For size 190: margin 16, cell 19, last line at 168, star points of radius 2 and stones of
  // radius 8.
  const int margin = size / 12 + 1;
  const int cell = (size - 2 * margin) / (kLines - 1);
  const int last = margin + cell * (kLines - 1);
  for (int i = 0; i < kLines; ++i) {
    const int at = margin + i * cell;
    for (int t = margin; t <= last; ++t) {
      picture.set(at, t, kBlack);
      picture.set(t, at, kBlack);
    }
  }
  for (int star : {2, 6})
    for (int other : {2, 6}) picture.disc(margin + star * cell, margin + other * cell, cell / 8, kBlack);
  picture.disc(margin + 4 * cell, margin + 4 * cell, cell / 8, kBlack);

  // The white stone at (4, 4) has black on three sides and one free point below it, at (4, 5).
  const Stone stones[] = {{4, 4, true}, {3, 4, false}, {5, 4, false}, {4, 3, false}, {2, 6, false}, {6, 2, true}};
  const int radius = cell * 9 / 20;
  for (const Stone& s : stones) {
    const int cx = margin + s.x * cell, cy = margin + s.y * cell;
    picture.disc(cx, cy, radius, kBlack);  // a white stone keeps this as its outline
    // The white disc is one pixel smaller, leaving a one-pixel black ring as the outline.
    if (s.white) picture.disc(cx, cy, radius - 1, kWhite);
  }
  return picture;
}

}  // namespace

std::string SampleBoardBmp(int size) { return DrawSampleBoard(size).bmp(); }

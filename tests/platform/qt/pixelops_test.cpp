// Direct pixel work against the rule it follows, written out pixel by
// pixel: every target pixel takes the source pixel under its centre, the
// key colour is left out, xor combines, a 32-bit target's fourth byte
// becomes 255 on a copy, and whatever lies outside either image is
// skipped. The fast paths (runs, repeated rows, block fills) must give
// exactly these pixels for every pixel size, key, mode and placement.
#include "platform/qt/pixelops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

// Runs of one to forty pixels in three colours (and a random fourth byte
// in 32-bit images), so that the key colour comes up alone, in runs and in
// whole blocks.
QImage Noise(int width, int height, QImage::Format format, unsigned seed) {
  QImage image(width, height, format);
  const int bytes = image.depth() / 8;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  unsigned colour = 0;
  for (int y = 0, left = 0; y < height; ++y) {
    std::uint8_t* row = image.scanLine(y);
    for (int x = 0; x < width; ++x, --left) {
      if (left == 0) {
        left = 1 + static_cast<int>(next(40));
        colour = next(3);
      }
      std::uint8_t* p = row + x * bytes;
      p[0] = static_cast<std::uint8_t>(0x40 * colour);
      p[1] = static_cast<std::uint8_t>(0x10 * colour);
      p[2] = static_cast<std::uint8_t>(0x80 - 0x40 * (colour == 1));
      if (bytes == 4) p[3] = static_cast<std::uint8_t>(next(256));
    }
  }
  return image;
}

void ReferenceCopy(QImage& dest, const TRect& destRect, const QImage& source, const TRect& sourceRect,
                   std::optional<TColor> key, bool xorMode) {
  const QImage from = source.copy();
  const int db = dest.depth() / 8, sb = from.depth() / 8;
  const std::int64_t dw = destRect.Width(), dh = destRect.Height(), sw = sourceRect.Width(), sh = sourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  for (int y = 0; y < dest.height(); ++y)
    for (int x = 0; x < dest.width(); ++x) {
      if (x < destRect.Left || x >= destRect.Right || y < destRect.Top || y >= destRect.Bottom) continue;
      const std::int64_t sx = sourceRect.Left + (2 * (x - destRect.Left) + 1) * sw / (2 * dw);
      const std::int64_t sy = sourceRect.Top + (2 * (y - destRect.Top) + 1) * sh / (2 * dh);
      if (sx < 0 || sy < 0 || sx >= from.width() || sy >= from.height()) continue;
      const std::uint8_t* s = from.constScanLine(static_cast<int>(sy)) + sx * sb;
      if (key && s[0] == GetBValue(*key) && s[1] == GetGValue(*key) && s[2] == GetRValue(*key)) continue;
      std::uint8_t* d = dest.scanLine(y) + x * db;
      for (int k = 0; k < 3; ++k) d[k] = xorMode ? static_cast<std::uint8_t>(d[k] ^ s[k]) : s[k];
      if (!xorMode && db == 4) d[3] = 0xFF;
    }
}

bool SameBytes(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(a.width() * a.depth() / 8)))
      return false;
  return true;
}

}  // namespace

TEST(PixelOps, CopiesGiveThePixelsOfTheRule) {
  const QImage::Format formats[] = {QImage::Format_BGR888, QImage::Format_RGB32};
  const struct Place {
    TRect dest, source;
  } places[] = {
      {{2, 1, 43, 6}, {0, 0, 41, 5}},    // same size
      {{0, 0, 53, 9}, {1, 1, 25, 4}},    // stretched
      {{1, 2, 24, 5}, {0, 0, 47, 7}},    // shrunk
      {{-3, -2, 40, 4}, {0, 0, 43, 6}},  // off the target's top left
      {{16, 5, 70, 12}, {0, 0, 54, 7}},  // off its bottom right
      {{0, 0, 39, 6}, {-2, -1, 37, 5}},  // partly outside the source
      {{0, 0, 52, 8}, {5, 3, 60, 10}},   // stretched, partly outside
      {{3, 3, 3, 5}, {0, 0, 4, 4}},      // empty
  };
  const std::optional<TColor> keys[] = {std::nullopt, RGB(0x40, 0x10, 0x40), RGB(0x80, 0, 0), RGB(0, 0, 0)};
  unsigned seed = 1;
  for (QImage::Format df : formats)
    for (QImage::Format sf : formats)
      for (const Place& p : places)
        for (const std::optional<TColor>& key : keys)
          for (bool xorMode : {false, true}) {
            const QImage source = Noise(50, 7, sf, ++seed);
            QImage ours = Noise(53, 9, df, ++seed), expected = ours.copy();
            CopyPixels(ours, p.dest, source, p.source, key, xorMode, false);
            ReferenceCopy(expected, p.dest, source, p.source, key, xorMode);
            ASSERT_TRUE(SameBytes(ours, expected)) << "formats " << df << " " << sf << " dest " << p.dest.Left << ","
                                                   << p.dest.Top << " key " << key.has_value() << " xor " << xorMode;
          }
}

TEST(PixelOps, CopyWithinOneImageReadsBeforeWriting) {
  for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32}) {
    QImage ours = Noise(12, 8, format, 5), expected = ours.copy();
    CopyPixels(ours, {2, 1, 12, 8}, ours, {0, 0, 5, 4}, std::nullopt, false, false);
    ReferenceCopy(expected, {2, 1, 12, 8}, expected, {0, 0, 5, 4}, std::nullopt, false);
    EXPECT_TRUE(SameBytes(ours, expected)) << format;
  }
}

TEST(PixelOps, RowsAreSetOrCombinedInsideTheImage) {
  for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32})
    for (bool xorMode : {false, true})
      // Rows shorter and longer than the fills' blocks of 16 and 32
      // pixels, whole blocks and blocks with a tail.
      for (auto [x0, x1] : {std::pair{-4, 130}, std::pair{3, 4}, std::pair{0, 17}, std::pair{1, 97}, std::pair{31, 64},
                            std::pair{5, 5}, std::pair{9, 2}}) {
        QImage ours = Noise(100, 3, format, 9), expected = ours.copy();
        const TColor colour = RGB(0x12, 0x34, 0x56);
        PutRow(ours, 1, x0, x1, colour, xorMode);
        PutRow(ours, 3, x0, x1, colour, xorMode);  // below the image: nothing
        for (int x = std::max(x0, 0); x < std::min(x1, 100); ++x) {
          std::uint8_t* d = expected.scanLine(1) + x * expected.depth() / 8;
          const std::uint8_t bgr[] = {0x56, 0x34, 0x12};
          for (int k = 0; k < 3; ++k) d[k] = xorMode ? static_cast<std::uint8_t>(d[k] ^ bgr[k]) : bgr[k];
          if (!xorMode && expected.depth() == 32) d[3] = 0xFF;
        }
        EXPECT_TRUE(SameBytes(ours, expected)) << format << " xor " << xorMode << " " << x0 << ".." << x1;
      }
}

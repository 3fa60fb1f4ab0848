// The sides picture headers declare, and pictures measured by them before
// any reader decodes them.
#include "platform/picturesides.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/streams.h"
#include "base/workcount.h"
#include "platform/bitmap.h"
#include "platform/gifimage.h"
#include "platform/pixelbudget.h"
#include "support/gif_writer.h"
#include "support/pixels.h"

namespace {

std::string Saved(TPictureFormat format, int width, int height) {
  TMemoryStream out;
  FilledBitmap(width, height, clRed)->SaveToStream(out, format);
  return out.Bytes();
}

std::string Le(std::uint32_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

std::string Be(std::uint32_t value, int size) {
  std::string bytes;
  for (int i = size - 1; i >= 0; --i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// A 24-bit BMP of the given information header length (12: the old form
// with sides of 16 bits), whose pixel data is a few zero bytes whatever
// its sides: readers fill the rest.
std::string Bmp(std::uint32_t header, std::int32_t width, std::int32_t height) {
  std::string info = Le(header, 4);
  if (header == 12) info += Le(static_cast<std::uint32_t>(width), 2) + Le(static_cast<std::uint32_t>(height), 2);
  else info += Le(static_cast<std::uint32_t>(width), 4) + Le(static_cast<std::uint32_t>(height), 4);
  info += Le(1, 2) + Le(24, 2);
  info.resize(header, '\0');
  const std::uint32_t data = 14 + header;
  return "BM" + Le(data + 128, 4) + Le(0, 4) + Le(data, 4) + info + std::string(128, '\0');
}

std::string Gif(int width, int height) {
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height), 1);
  return GifBytes(width, height, {clRed, clBlue}, {{pixels, 100}});
}

// The GIF with its logical screen replaced.
std::string WithScreen(std::string gif, std::uint32_t width, std::uint32_t height) {
  return gif.replace(6, 4, Le(width, 2) + Le(height, 2));
}

// The JPEG with the sides of its frame header replaced.
std::string WithFrameSides(std::string jpeg, std::uint32_t width, std::uint32_t height) {
  const std::size_t frame = jpeg.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  return jpeg.replace(frame + 5, 4, Be(height, 2) + Be(width, 2));
}

}  // namespace

TEST(PictureSides, HeadersGiveTheSidesReadersDecode) {
  const std::string jpeg = Saved(TPictureFormat::Jpeg, 5, 3);
  struct Case {
    const char* what;
    std::string bytes;
    std::int64_t width, height;
  };
  const Case cases[] = {
      {"bmp", Saved(TPictureFormat::Bmp, 5, 3), 5, 3},
      {"png", Saved(TPictureFormat::Png, 5, 3), 5, 3},
      {"jpeg", jpeg, 5, 3},
      {"jpeg with a segment and fill bytes first",
       jpeg.substr(0, 2) + "\xFF\xFF\xFF\xFE" + Be(6, 2) + "note" + jpeg.substr(2), 5, 3},
      {"gif", Gif(3, 2), 3, 2},
      {"gif without a screen size", WithScreen(Gif(3, 2), 0, 0), 3, 2},
      {"bmp of rows from the top", Bmp(40, 7, -4), 7, 4},
      {"bmp with the longest header", Bmp(124, 7, -4), 7, 4},
      {"bmp with the old header", Bmp(12, 9, 2), 9, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PictureSides> sides = DeclaredSides(c.bytes);
    ASSERT_TRUE(sides);
    EXPECT_EQ(sides->Width, c.width);
    EXPECT_EQ(sides->Height, c.height);
    if (c.bytes.starts_with("GIF")) continue;
    TBitmap decoded;
    TMemoryStream stream(c.bytes);
    decoded.LoadFromStream(stream);
    EXPECT_EQ(decoded.Width(), c.width);
    EXPECT_EQ(decoded.Height(), c.height);
  }
  for (const std::string& bytes : {std::string(), std::string("GIF89a\x02"), jpeg.substr(0, 12),
                                   Saved(TPictureFormat::Png, 5, 3).substr(0, 20), Bmp(40, 0, 5), Bmp(8, 5, 5)})
    EXPECT_FALSE(DeclaredSides(bytes));
}

// Each of these declares more than a bitmap may hold in a few bytes; a
// reader asked to decode it would fill millions of pixels first.
TEST(PictureSides, PicturesDeclaringTooMuchAreRefusedBeforeTheyAreDecoded) {
  const std::vector<std::pair<const char*, std::string>> pictures = {
      {"bmp of rows from the top", Bmp(124, 10747909, -2)},
      {"bmp of 2^28 pixels", Bmp(40, 16384, -16384)},
      {"bmp with the old header", Bmp(12, 65535, 65535)},
      {"png", Saved(TPictureFormat::Png, 5, 3).replace(16, 8, Be(100000, 4) + Be(2, 4))},
      {"jpeg", WithFrameSides(Saved(TPictureFormat::Jpeg, 5, 3), 60000, 60000)},
  };
  for (const auto& [what, bytes] : pictures) {
    SCOPED_TRACE(what);
    ThreadWorkCount() = {};
    TBitmap picture;
    TMemoryStream stream(bytes);
    EXPECT_THROW(picture.LoadFromStream(stream), EInvalidGraphic);
    EXPECT_EQ(ThreadWorkCount().PixelsDecoded, 0u);
  }
  // A GIF is measured by its screen, into which every frame is drawn, not
  // by a small first frame.
  PixelBudget budget(1000 * 1000);
  ScopedService<PixelBudget> installed(budget);
  for (const auto& [width, height] : {std::pair{2000, 2000}, std::pair{40000, 1}}) {
    ThreadWorkCount() = {};
    TGIFImage gif;
    TMemoryStream stream(WithScreen(Gif(1, 1), width, height));
    EXPECT_THROW(gif.LoadFromStream(stream), EInvalidGraphic) << width;
    EXPECT_EQ(ThreadWorkCount().PixelsDecoded, 0u) << width;
  }
}

// Frames cost their decoding whatever their pixels: a picture of many tiny
// frames keeps its first ones only.
TEST(PictureSides, AGifKeepsNoMoreThanItsLimitOfFrames) {
  const std::vector<GifFrame> frames(limits::kGifFrames + 100, GifFrame{{1}, 10});
  TMemoryStream stream(GifBytes(1, 1, {clRed, clBlue}, frames));
  ThreadWorkCount() = {};
  TGIFImage gif;
  gif.LoadFromStream(stream);
  EXPECT_EQ(gif.Width(), 1);
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, static_cast<std::uint64_t>(limits::kGifFrames));
}

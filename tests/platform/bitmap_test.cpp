#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/service.h"
#include "base/streams.h"
#include "base/workcount.h"
#include "platform/canvas.h"
#include "platform/pixelbudget.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

// A picture with a distinct colour in every pixel.
std::unique_ptr<TBitmap> Gradient(int w, int h, TPixelFormat format = pf24bit) {
  auto b = std::make_unique<TBitmap>(w, h, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = b->ScanLine(y) + x * b->BytesPerPixel();
      p[0] = static_cast<std::uint8_t>(x * 20);
      p[1] = static_cast<std::uint8_t>(y * 20);
      p[2] = static_cast<std::uint8_t>(255 - x * 10 - y * 5);
    }
  return b;
}

std::string BigEndian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  std::string body = type + data;
  auto crc =
      static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return BigEndian32(static_cast<std::uint32_t>(data.size())) + body + BigEndian32(crc);
}

// A PNG of 8-bit RGBA pixels, made here so that no binary is checked in.
std::string RgbaPng(int w, int h, const std::string& rgba) {
  std::string raw;
  for (int y = 0; y < h; ++y)
    raw += '\0' + rgba.substr(static_cast<std::size_t>(y * w * 4), static_cast<std::size_t>(w * 4));
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  packed.resize(size);
  std::string header = BigEndian32(static_cast<std::uint32_t>(w)) + BigEndian32(static_cast<std::uint32_t>(h)) +
                       std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", packed) +
         PngChunk("IEND", "");
}

// A BMP of 32-bit pixels given as blue, green, red and a fourth byte, top
// row first. With `alphaMask` its header says the fourth byte is alpha (a
// version 4 header with bit fields); without, it is the plain 40-byte
// header, whose fourth byte means nothing.
std::string Bgra32Bmp(int w, int h, const std::string& bgra, bool alphaMask) {
  auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto le16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  const std::uint32_t headerSize = alphaMask ? 108 : 40;
  std::string info = le32(headerSize) + le32(static_cast<std::uint32_t>(w)) + le32(static_cast<std::uint32_t>(h)) +
                     le16(1) + le16(32) + le32(alphaMask ? 3 : 0) + le32(static_cast<std::uint32_t>(bgra.size())) +
                     le32(2835) + le32(2835) + le32(0) + le32(0);
  if (alphaMask) {
    info += le32(0x00FF0000) + le32(0x0000FF00) + le32(0x000000FF) + le32(0xFF000000) + le32(0x73524742);
    info += std::string(48, '\0');  // end points and gammas, unused for sRGB
  }
  std::string rows;
  for (int y = h - 1; y >= 0; --y)
    rows += bgra.substr(static_cast<std::size_t>(y * w * 4), static_cast<std::size_t>(w * 4));
  const std::uint32_t offset = 14 + headerSize;
  return "BM" + le32(offset + static_cast<std::uint32_t>(rows.size())) + le32(0) + le32(offset) + info + rows;
}

// A PNG of w x h 8-bit RGB pixels of one colour, its rows packed one at a
// time so that a large picture takes few bytes to make.
std::string FlatRgbPng(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::string row(1, '\0');
  for (int x = 0; x < w; ++x) row += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
  z_stream z{};
  deflateInit(&z, Z_BEST_SPEED);
  std::string packed;
  char out[1 << 16];
  for (int y = 0; y < h; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, flush);
      packed.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  std::string header = BigEndian32(static_cast<std::uint32_t>(w)) + BigEndian32(static_cast<std::uint32_t>(h)) +
                       std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", packed) +
         PngChunk("IEND", "");
}

std::string Saved(const TBitmap& b, TPictureFormat format) {
  TMemoryStream s;
  b.SaveToStream(s, format);
  return s.Bytes();
}

void Load(TBitmap& b, const std::string& bytes) {
  TMemoryStream s(bytes);
  b.LoadFromStream(s);
}

// A grey progressive JPEG of `side` x `side` pixels whose every block is
// middle grey: its DC scan and then `refinements` scans that refine the DC
// bits, one bit a block each (libjpeg only warns of refinements beyond the
// bits there are).
std::string ProgressiveGrey(int side, int refinements) {
  const auto segment = [](std::string marker, const std::string& body) {
    const std::size_t length = body.size() + 2;
    return marker + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body;
  };
  const std::string size{static_cast<char>(side >> 8), static_cast<char>(side & 0xFF)};
  // One bit a block: the DC difference 0, coded "0"; the rest padded with 1.
  const int blocks = (side / 8) * (side / 8);
  std::string bits(static_cast<std::size_t>((blocks + 7) / 8), '\0');
  if (blocks % 8 != 0) bits.back() = static_cast<char>(0xFF >> (blocks % 8));
  std::string jpeg = "\xFF\xD8";
  jpeg += segment("\xFF\xDB", std::string(1, '\0') + std::string(64, '\1'));
  jpeg += segment("\xFF\xC2", "\x08" + size + size + std::string("\x01\x01\x11\x00", 4));
  jpeg += segment("\xFF\xC4", std::string("\x00\x01", 2) + std::string(15, '\0') + std::string(1, '\0'));
  jpeg += segment("\xFF\xDA", std::string("\x01\x01\x00\x00\x00\x01", 6)) + bits;
  for (int i = 0; i < refinements; ++i) jpeg += segment("\xFF\xDA", std::string("\x01\x01\x00\x00\x00\x10", 6)) + bits;
  return jpeg + "\xFF\xD9";
}

}  // namespace

TEST(Bitmap, NewPixelsAreBlackAndResizingKeepsWhatStays) {
  TBitmap b(2, 2);
  EXPECT_EQ(b.Pixel(1, 1), clBlack);
  b.Canvas().Brush().Color = clRed;
  b.Canvas().FillRect({0, 0, 2, 2});
  b.SetSize(3, 1);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Height(), 1);
  EXPECT_EQ(InkRows(b, clRed), (std::vector<std::string>{"##."}));
  b.SetHeight(-5);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 3);
  // Drawing works again once the bitmap has pixels.
  b.SetHeight(1);
  b.Canvas().FillRect({0, 0, 3, 1});
  EXPECT_EQ(b.Pixel(2, 0), clRed);
}

TEST(Bitmap, RowsHoldBlueGreenRed) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    TBitmap b(2, 1, format);
    b.Canvas().Brush().Color = RGB(0x11, 0x22, 0x33);
    b.Canvas().FillRect({1, 0, 2, 1});
    const std::uint8_t* p = b.ScanLine(0) + b.BytesPerPixel();
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
  }
  TBitmap b(1, 1);
  EXPECT_THROW(b.ScanLine(1), std::out_of_range);
  EXPECT_THROW(b.ScanLine(-1), std::out_of_range);
}

TEST(Bitmap, PixelFormatChangesKeepTheColours) {
  auto b = Gradient(5, 4);
  auto original = Gradient(5, 4);
  b->SetPixelFormat(pf32bit);
  EXPECT_EQ(b->BytesPerPixel(), 4);
  EXPECT_EQ(b->ScanLine(2)[3], 0xFF);
  EXPECT_TRUE(SamePixels(*b, *original));
  b->SetPixelFormat(pf24bit);
  EXPECT_TRUE(SamePixels(*b, *original));
}

TEST(Bitmap, RefusesSizesBeyondTheLimitAndStaysAsItWas) {
  TBitmap b(3, 2);
  EXPECT_THROW(b.SetSize(40000, 1), EOutOfResources);
  EXPECT_THROW(b.SetSize(20000, 20000), EOutOfResources);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Height(), 2);
}

TEST(Bitmap, AssignCopiesPixelsAndTransparency) {
  auto source = Gradient(4, 3, pf32bit);
  source->SetTransparent(true);
  source->SetTransparentColor(clLime);
  TBitmap copy;
  copy.Assign(*source);
  EXPECT_TRUE(SamePixels(copy, *source));
  EXPECT_EQ(copy.PixelFormat(), pf32bit);
  EXPECT_TRUE(copy.Transparent());
  EXPECT_EQ(copy.TransparentColor(), clLime);
  // The copy has its own pixels.
  copy.Canvas().Brush().Color = clBlack;
  copy.Canvas().FillRect({0, 0, 4, 3});
  EXPECT_NE(source->Pixel(0, 0), clBlack);
}

TEST(Bitmap, CopiesShareOnePictureUntilOneIsDrawnOn) {
  PixelBudget budget;
  ScopedService<PixelBudget> installed(budget);
  auto source = Gradient(100, 50);
  const std::uint64_t allocated = ThreadWorkCount().PixelsAllocated;
  std::vector<std::unique_ptr<TBitmap>> copies;
  for (int i = 0; i < 400; ++i) {
    copies.push_back(std::make_unique<TBitmap>());
    copies.back()->Assign(*source);
  }
  EXPECT_EQ(ThreadWorkCount().PixelsAllocated, allocated);
  EXPECT_EQ(budget.Held(), 100 * 50);
  EXPECT_TRUE(SamePixels(*copies.back(), *source));
  // Drawing on one copy gives it pixels of its own, taken from the budget.
  copies[7]->Canvas().Brush().Color = clBlack;
  copies[7]->Canvas().FillRect({0, 0, 100, 50});
  EXPECT_EQ(ThreadWorkCount().PixelsAllocated, allocated + 100 * 50);
  EXPECT_EQ(budget.Held(), 2 * 100 * 50);
  EXPECT_NE(source->Pixel(0, 0), clBlack);
  EXPECT_NE(copies[8]->Pixel(0, 0), clBlack);
  // The shared pixels go back when the last bitmap holding them goes.
  copies.clear();
  EXPECT_EQ(budget.Held(), 100 * 50);
  source.reset();
  EXPECT_EQ(budget.Held(), 0);
}

TEST(Bitmap, PixelsBeyondTheBudgetAreRefusedBeforeTheyAreTaken) {
  const std::string png = Saved(*Gradient(40, 40), TPictureFormat::Png);
  PixelBudget budget(2000);
  ScopedService<PixelBudget> installed(budget);
  TBitmap held(30, 30);
  EXPECT_EQ(budget.Held(), 900);
  // Made, resized, read or copied for drawing: each stays as it was.
  EXPECT_THROW(TBitmap(40, 40), EOutOfResources);
  EXPECT_THROW(held.SetSize(40, 40), EOutOfResources);
  EXPECT_EQ(held.Width(), 30);
  const std::uint64_t decoded = ThreadWorkCount().PixelsDecoded;
  TBitmap picture;
  EXPECT_THROW(Load(picture, png), EInvalidGraphic);
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, decoded);
  EXPECT_TRUE(picture.Empty());
  TBitmap copy;
  copy.Assign(held);
  TBitmap other(20, 10);
  EXPECT_EQ(budget.Held(), 1100);
  budget.Take(budget.Free());
  EXPECT_THROW(copy.Canvas().FillRect({0, 0, 5, 5}), EOutOfResources);
  budget.Give(budget.Limit() - 1100);
  EXPECT_EQ(budget.Held(), 1100);
}

TEST(Bitmap, TransparentColourFollowsTheMode) {
  TBitmap empty;
  EXPECT_EQ(empty.TransparentColor(), clDefault);
  auto b = FilledBitmap(2, 2, clYellow);
  EXPECT_EQ(b->TransparentMode(), tmAuto);
  EXPECT_EQ(b->TransparentColor(), clYellow);
  b->SetTransparentColor(clRed);
  EXPECT_EQ(b->TransparentColor(), clRed);
  b->SetTransparentMode(tmAuto);
  EXPECT_EQ(b->TransparentColor(), clYellow);
}

TEST(Bitmap, LosslessFormatsReadBackExactly) {
  for (TPictureFormat format : {TPictureFormat::Bmp, TPictureFormat::Png}) {
    auto original = Gradient(7, 5);
    TBitmap loaded;
    Load(loaded, Saved(*original, format));
    EXPECT_EQ(loaded.PixelFormat(), pf24bit);
    EXPECT_TRUE(SamePixels(loaded, *original)) << static_cast<int>(format);
  }
}

// Some image editors write BMPs whose information header is 52 or 56 bytes
// long: the 40-byte header, then the colour masks of the longer headers.
// Such a picture reads as the same one with the 40-byte header does.
TEST(Bitmap, BmpsWithTheHeadersThatEditorsWriteRead) {
  const auto put32 = [](std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  const auto get32 = [](const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  const std::vector<std::pair<const char*, std::string>> pictures = {
      {"24 bits", Saved(*Gradient(7, 5), TPictureFormat::Bmp)},
      {"8 bits with a palette", RunLengthBmp(3, 2)},
  };
  for (std::uint32_t size : {52u, 56u}) {
    for (const auto& [what, plain] : pictures) {
      SCOPED_TRACE(std::string(what) + ", header of " + std::to_string(size));
      ASSERT_EQ(get32(plain, 14), 40u);
      const std::uint32_t more = size - 40;
      std::string longer = plain.substr(0, 54) + std::string(more, '\0') + plain.substr(54);
      put32(longer, 2, get32(plain, 2) + more);
      put32(longer, 10, get32(plain, 10) + more);
      put32(longer, 14, size);
      TBitmap fromPlain, fromLonger;
      Load(fromPlain, plain);
      ASSERT_NO_THROW(Load(fromLonger, longer));
      EXPECT_TRUE(SamePixels(fromLonger, fromPlain));
    }
  }
}

TEST(Bitmap, JpegReadsBackClose) {
  auto original = FilledBitmap(16, 16, RGB(200, 40, 90));
  std::string bytes = Saved(*original, TPictureFormat::Jpeg);
  ASSERT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
  TBitmap loaded;
  Load(loaded, bytes);
  ASSERT_EQ(loaded.Width(), 16);
  ASSERT_EQ(loaded.Height(), 16);
  TColor c = loaded.Pixel(8, 8);
  EXPECT_NEAR(GetRValue(c), 200, 4);
  EXPECT_NEAR(GetGValue(c), 40, 4);
  EXPECT_NEAR(GetBValue(c), 90, 4);
}

TEST(Bitmap, FilesChooseTheirFormatByExtension) {
  TempFolder folder;
  auto original = Gradient(6, 3);
  for (const char* name : {"a.png", "b.BMP", "c.jpg"}) {
    original->SaveToFile(folder.path() / name);
    TBitmap loaded;
    loaded.LoadFromFile(folder.path() / name);
    EXPECT_EQ(loaded.Width(), 6) << name;
  }
  EXPECT_EQ(ReadFileBytes(folder.path() / "a.png").substr(1, 3), "PNG");
  EXPECT_EQ(ReadFileBytes(folder.path() / "b.BMP").substr(0, 2), "BM");
}

TEST(Bitmap, BadPicturesFailClearlyAndChangeNothing) {
  auto valid = Gradient(4, 4);
  std::string bmp = Saved(*valid, TPictureFormat::Bmp);
  std::string png = Saved(*valid, TPictureFormat::Png);
  std::string jpeg = Saved(*valid, TPictureFormat::Jpeg);

  // Width and height of a BMP claimed far beyond the limit.
  std::string hugeBmp = bmp;
  for (int offset : {18, 22}) hugeBmp.replace(offset, 4, std::string("\x00\x00\x01\x00", 4));
  // The frame header of the JPEG claims 65000 x 65000 pixels.
  std::string hugeJpeg = jpeg;
  std::size_t sof = hugeJpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  hugeJpeg.replace(sof + 5, 4, "\xFD\xE8\xFD\xE8");

  const std::vector<std::pair<const char*, std::string>> bad = {
      {"empty", ""},
      {"unknown", std::string("II*\0\x08\0\0\0", 8)},
      {"damaged gif", "GIF89a...."},
      {"damaged bmp", "BM" + std::string(40, '\x7F')},
      {"truncated png", png.substr(0, 30)},
      {"truncated jpeg header", jpeg.substr(0, 12)},
      {"huge bmp", hugeBmp},
      {"huge jpeg", hugeJpeg},
  };
  for (const auto& [name, bytes] : bad) {
    auto b = FilledBitmap(2, 3, clRed);
    EXPECT_THROW(Load(*b, bytes), EInvalidGraphic) << name;
    EXPECT_EQ(b->Width(), 2) << name;
    EXPECT_EQ(b->Pixel(1, 2), clRed) << name;
  }
  TBitmap b;
  EXPECT_THROW(b.LoadFromFile("/nonexistent/picture.bmp"), EInvalidGraphic);
  TMemoryStream out;
  EXPECT_THROW(b.SaveToStream(out), EInvalidGraphic);
}

// Every scan of a progressive picture passes over all its pixels: a picture
// of a few kilobytes with thousands of scans is refused as damaged, while
// the scans of real pictures are read.
TEST(Bitmap, AProgressiveJpegReadsAtMostItsScans) {
  for (const auto& [side, scans, reads] :
       {std::tuple{8, 20, true}, std::tuple{64, 999, true}, std::tuple{8, 1001, false}, std::tuple{64, 20000, false}}) {
    SCOPED_TRACE(testing::Message() << side << " " << scans);
    TBitmap b;
    const std::string jpeg = ProgressiveGrey(side, scans - 1);
    if (reads) {
      Load(b, jpeg);
      EXPECT_EQ(b.Width(), side);
      EXPECT_EQ(b.Pixel(side - 1, side - 1), RGB(128, 128, 128));
    } else {
      EXPECT_THROW(Load(b, jpeg), EInvalidGraphic);
    }
  }
}

TEST(Bitmap, PngWithAlphaKeepsItAsTheFourthByte) {
  // Two RGBA pixels: opaque red, then green with alpha 0x40, which reads
  // as that green over white.
  const TColor greenOnWhite = RGB(0xBF, 0xFF, 0xBF);
  std::string png = RgbaPng(2, 1, std::string("\xFF\x00\x00\xFF\x00\xFF\x00\x40", 8));
  TBitmap loaded;
  Load(loaded, png);
  ASSERT_EQ(loaded.PixelFormat(), pf32bit);
  EXPECT_EQ(loaded.Pixel(0, 0), clRed);
  EXPECT_EQ(loaded.Pixel(1, 0), greenOnWhite);
  EXPECT_EQ(loaded.ScanLine(0)[3], 0xFF);
  EXPECT_EQ(loaded.ScanLine(0)[7], 0x40);
  // Drawing ignores the fourth byte: it copies colours, and a 32-bit target
  // stays opaque.
  auto target = FilledBitmap(2, 1, clWhite);
  target->Canvas().Draw(0, 0, loaded);
  EXPECT_EQ(target->Pixel(1, 0), greenOnWhite);
  TBitmap wide(2, 1, pf32bit);
  wide.Canvas().Draw(0, 0, loaded);
  wide.Canvas().StretchDraw({0, 0, 1, 1}, loaded);
  EXPECT_EQ(wide.Pixel(1, 0), greenOnWhite);
  EXPECT_EQ(wide.ScanLine(0)[7], 0xFF);
  EXPECT_EQ(wide.ScanLine(0)[3], 0xFF);
}

// A picture's see-through pixels show white, as the page under a picture
// is (a GIF's do too), not the colour stored under them; half see-through
// ones are mixed with white. The fourth byte still holds the alpha. A
// 32-bit BMP whose header gives no alpha keeps its colours whatever its
// fourth bytes hold, and so does one whose header gives alpha that no pixel
// uses: its writer left the fourth byte empty, and white is no picture.
// Drawn see-through, a picture shows what is under it through what it
// leaves see-through (a coloured table cell, a page's colour) instead of
// white; a picture without alpha is drawn as ever.
TEST(Bitmap, SeeThroughPixelsOfAPictureShowWhite) {
  // Opaque red, see-through blue, green with alpha 0x40.
  const std::string rgba("\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x40", 12);
  const std::string bgra("\x00\x00\xFF\xFF\xFF\x00\x00\x00\x00\xFF\x00\x40", 12);
  const std::string noAlpha("\x00\x00\xFF\x00\xFF\x00\x00\x00\x00\xFF\x00\x00", 12);
  const TColor mixed = RGB(0xBF, 0xFF, 0xBF);
  // The same green over the navy page.
  const TColor onNavy = RGB(0x00, 0x40, 0x60);
  const struct {
    const char* what;
    std::string picture;
    TColor colours[3];
    TColor seeThrough[3];
  } cases[] = {
      {"png", RgbaPng(3, 1, rgba), {clRed, clWhite, mixed}, {clRed, clNavy, onNavy}},
      {"bmp with alpha", Bgra32Bmp(3, 1, bgra, true), {clRed, clWhite, mixed}, {clRed, clNavy, onNavy}},
      {"bmp without alpha", Bgra32Bmp(3, 1, noAlpha, false), {clRed, clBlue, clLime}, {clRed, clBlue, clLime}},
      {"bmp with alpha that no pixel uses",
       Bgra32Bmp(3, 1, noAlpha, true),
       {clRed, clBlue, clLime},
       {clRed, clBlue, clLime}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap loaded;
    Load(loaded, c.picture);
    ASSERT_EQ(loaded.Width(), 3);
    for (int x = 0; x < 3; ++x) EXPECT_LE(ColourDistance(loaded.Pixel(x, 0), c.colours[x]), 1) << x;
    auto page = FilledBitmap(3, 1, clBlack);
    page->Canvas().Draw(0, 0, loaded);
    for (int x = 0; x < 3; ++x) EXPECT_LE(ColourDistance(page->Pixel(x, 0), c.colours[x]), 1) << x;
    loaded.SetSeeThrough(true);
    for (const bool stretched : {false, true}) {
      auto navy = FilledBitmap(3, 1, clNavy);
      if (stretched) navy->Canvas().StretchDraw({0, 0, 3, 1}, loaded);
      else navy->Canvas().Draw(0, 0, loaded);
      for (int x = 0; x < 3; ++x)
        EXPECT_LE(ColourDistance(navy->Pixel(x, 0), c.seeThrough[x]), 1) << x << " " << stretched;
    }
  }
}

// A picture within the largest bitmap's pixels reads whatever memory the
// picture library would allow one picture by itself: 6000 x 6000 pixels
// take 144 MB as 32-bit pixels.
TEST(Bitmap, APictureWithinTheLargestBitmapReadsWhole) {
  TBitmap b;
  Load(b, FlatRgbPng(6000, 6000, 0x20, 0x40, 0x60));
  EXPECT_EQ(b.Width(), 6000);
  EXPECT_EQ(b.Height(), 6000);
  EXPECT_EQ(b.Pixel(5999, 5999), RGB(0x20, 0x40, 0x60));
}

#include "platform/qt/picturecodecs.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/workcount.h"
#include "platform/qt/qtgraphics.h"

namespace {

void refuseUnfitting(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
  if (!PictureFits(width, height, maxPixels)) throw EInvalidGraphic("picture is too large");
}

// The widest pixels Qt decodes into: 16 bits a channel, four channels.
constexpr std::int64_t kWidestPixelBytes = 8;

QImage decodeWithQt(std::string_view bytes, const char* format, std::int64_t maxPixels) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // The format is known from the picture's first bytes: no other reader is
  // asked, so that Qt loads none of its picture plug-ins.
  reader.setAutoDetectImageFormat(false);
  // The picture's declared sides were measured against maxPixels before
  // this: Qt's own limit of memory for one picture, smaller than that,
  // would leave a picture within it empty.
  constexpr std::int64_t kMegabyte = std::int64_t{1} << 20;
  reader.setAllocationLimit(static_cast<int>(
      std::clamp<std::int64_t>((maxPixels * kWidestPixelBytes + kMegabyte - 1) / kMegabyte, 1, INT32_MAX)));
  QImage image = reader.read();
  if (image.isNull())
    throw EInvalidGraphic("damaged " + std::string(format) + " picture: " + reader.errorString().toStdString());
  return image;
}

// Some image editors write BMPs whose information header is 52 or 56 bytes
// long: the 40-byte header, then the colour masks, as the 108-byte header
// begins. Qt's reader knows only the documented sizes: such a picture is
// given the rest of the 108-byte header, empty, and the pixels' offset is
// moved past it. Nothing for any other BMP.
std::optional<std::string> withKnownBmpHeader(std::string_view bytes) {
  constexpr std::size_t kFileHeader = 14;
  constexpr std::uint32_t kVersion4 = 108;
  const auto get32 = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  if (bytes.size() < kFileHeader + 4) return std::nullopt;
  const std::uint32_t size = get32(kFileHeader);
  if ((size != 52 && size != 56) || bytes.size() < kFileHeader + size) return std::nullopt;
  const std::uint32_t more = kVersion4 - size;
  std::string known(bytes.substr(0, kFileHeader + size));
  known.append(more, '\0');
  known.append(bytes.substr(kFileHeader + size));
  const auto put32 = [&known](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) known[at + i] = static_cast<char>(value >> (8 * i));
  };
  put32(2, get32(2) + more);
  if (get32(10) >= kFileHeader + size) put32(10, get32(10) + more);
  put32(kFileHeader, kVersion4);
  return known;
}

// A GIF read as a still picture is its first frame; what the frame leaves
// see-through is white, as the page under a picture is.
QImage firstFrameOfGif(std::string_view bytes, std::int64_t maxPixels) {
  const QImage frame = decodeWithQt(bytes, "GIF", maxPixels);
  QImage still(frame.size(), QImage::Format_RGB32);
  if (still.isNull()) throw EInvalidGraphic("out of memory for a picture");
  still.fill(Qt::white);
  QPainter(&still).drawImage(0, 0, frame);
  return still;
}

// A colour part seen through `alpha` (0 to 255) over white, rounded.
unsigned onWhite(unsigned part, unsigned alpha) { return (part * alpha + 255 * (255 - alpha) + 127) / 255; }

// A 32-bit BMP whose header names a fourth byte of alpha that no pixel
// uses: its writer left that byte empty, as many do, and the desktop draws
// such a picture opaque. Read as alpha it would show nothing but white.
bool unusedBmpAlpha(const QImage& image) {
  const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < straight.height(); ++y) {
    const std::uint8_t* pixel = straight.constScanLine(y);
    for (int x = 0; x < straight.width(); ++x, pixel += 4)
      if (pixel[3] != 0) return false;
  }
  return true;
}

// The picture's colours with every pixel opaque.
QImage opaque(const QImage& image) {
  QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < straight.height(); ++y) {
    std::uint8_t* pixel = straight.scanLine(y);
    for (int x = 0; x < straight.width(); ++x, pixel += 4) pixel[3] = 0xFF;
  }
  return straight.convertToFormat(QImage::Format_RGB32);
}

// Qt's PNG writer turns quality into a zlib level: 90 and above store
// without compressing, 89 is the fastest level that compresses. Pictures of
// pages and boards are mostly flat colour, which that level packs no worse
// than the writer's default does, in half the time.
constexpr int kPngQuality = 89;

std::string encodeWithQt(const QImage& image, const char* format, int quality = -1) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  if (!writer.write(image)) throw EInvalidGraphic("cannot write " + std::string(format) + " picture");
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

}  // namespace

void MeasurePicture(std::string_view bytes, std::int64_t maxPixels) {
  const std::optional<PictureSides> sides = DeclaredSides(bytes);
  if (!sides) throw EInvalidGraphic("damaged picture: its header declares no size");
  refuseUnfitting(sides->Width, sides->Height, maxPixels);
}

DecodedPicture DecodePicture(std::string_view bytes, std::int64_t maxPixels) {
  const bool gif = bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
  const char* qtFormat = bytes.starts_with("BM") ? "BMP" : bytes.starts_with("\x89PNG\r\n\x1A\n") ? "PNG" : nullptr;
  if (!qtFormat && !gif && !bytes.starts_with("\xFF\xD8\xFF")) throw EInvalidGraphic("unknown picture format");
  MeasurePicture(bytes, maxPixels);
  const bool bmp = bytes.starts_with("BM");
  const std::optional<std::string> rewritten = bmp ? withKnownBmpHeader(bytes) : std::nullopt;
  QImage image = gif        ? firstFrameOfGif(bytes, maxPixels)
                 : qtFormat ? decodeWithQt(rewritten ? std::string_view(*rewritten) : bytes, qtFormat, maxPixels)
                            : DecodeJpeg(bytes, maxPixels);
  ThreadWorkCount().PixelsDecoded += static_cast<std::uint64_t>(image.width()) * image.height();
  refuseUnfitting(image.width(), image.height(), maxPixels);
  if (image.hasAlphaChannel() && bmp && unusedBmpAlpha(image)) image = opaque(image);
  if (!image.hasAlphaChannel()) {
    QImage converted = image.convertToFormat(QtFormat(pf24bit));
    if (converted.isNull()) throw EInvalidGraphic("out of memory for a picture");
    return {std::move(converted), pf24bit};
  }
  // Drawing copies colours and ignores the fourth byte, so what the picture
  // leaves see-through is mixed with white here, as the page under a
  // picture is (and as a GIF's is). The alpha channel is kept as the fourth
  // byte of 32-bit pixels.
  QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  QImage converted(straight.width(), straight.height(), QtFormat(pf32bit));
  if (straight.isNull() || converted.isNull()) throw EInvalidGraphic("out of memory for a picture");
  for (int y = 0; y < straight.height(); ++y) {
    const std::uint8_t* from = straight.constScanLine(y);
    std::uint8_t* to = converted.scanLine(y);
    for (int x = 0; x < straight.width(); ++x, from += 4, to += 4) {
      const unsigned alpha = from[3];
      for (int part = 0; part < 3; ++part) to[part] = static_cast<std::uint8_t>(onWhite(from[part], alpha));
      to[3] = from[3];
    }
  }
  return {std::move(converted), pf32bit};
}

std::string EncodePicture(const QImage& image, TPictureFormat format) {
  if (image.isNull()) throw EInvalidGraphic("cannot save an empty picture");
  switch (format) {
    case TPictureFormat::Png: return encodeWithQt(image, "PNG", kPngQuality);
    case TPictureFormat::Jpeg: return EncodeJpeg(image, 90);
    case TPictureFormat::Bmp:
    default: return encodeWithQt(image, "BMP");
  }
}

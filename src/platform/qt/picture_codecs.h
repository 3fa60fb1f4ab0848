#pragma once
// Inside the platform layer only: reading and writing the picture formats
// of bitmaps. BMP and PNG go through Qt's image readers; JPEG through
// libjpeg.
#include <QImage>

#include <string>
#include <string_view>

#include "platform/bitmap.h"

struct DecodedPicture {
  QImage image;  // in QtFormat(format)
  TPixelFormat format;
};

// Pictures larger than this many pixels are refused before they are
// decoded, so that a small file cannot claim gigabytes.
constexpr long long kMaxPicturePixels = 1LL << 26;

// Throws EInvalidGraphic for an unknown format, damaged data or a picture
// beyond the limit. Pictures with an alpha channel give 32-bit pixels.
DecodedPicture DecodePicture(std::string_view bytes);
// Throws EInvalidGraphic for an empty image.
std::string EncodePicture(const QImage& image, TPictureFormat format);

QImage DecodeJpeg(std::string_view bytes);
std::string EncodeJpeg(const QImage& image, int quality);

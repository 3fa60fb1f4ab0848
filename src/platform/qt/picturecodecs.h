#pragma once
// Inside the platform layer only: reading and writing the picture formats
// of bitmaps. BMP, PNG and GIF (read as its first frame) go through Qt's
// image readers; JPEG through libjpeg.
#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/limits/pagelimits.h"
#include "platform/bitmap.h"
#include "platform/picturesides.h"

struct DecodedPicture {
  QImage image;  // in QtFormat(format)
  TPixelFormat format;
};

// Throws EInvalidGraphic unless the picture's header declares sides that
// fit (PictureFits), whatever its format: run before a reader decodes it.
void MeasurePicture(std::string_view bytes, std::int64_t maxPixels);

// Throws EInvalidGraphic for an unknown format, damaged data or a picture
// that does not fit (PictureFits). Pictures with an alpha channel give
// 32-bit pixels, their colours mixed with white where they are
// see-through. Each picture decoded adds its pixels to the thread's
// PixelsDecoded count.
DecodedPicture DecodePicture(std::string_view bytes, std::int64_t maxPixels = limits::kBitmapPixels);
// Throws EInvalidGraphic for an empty image.
std::string EncodePicture(const QImage& image, TPictureFormat format);

QImage DecodeJpeg(std::string_view bytes, std::int64_t maxPixels);
std::string EncodeJpeg(const QImage& image, int quality);

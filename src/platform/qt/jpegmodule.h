#pragma once
// Inside the platform layer only: the interface of the JPEG module, which
// reads and writes JPEG pictures with libjpeg (modules/jpeg).
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/installnames.h"

class JpegModule {
public:
  static constexpr std::string_view File = installnames::JpegModule;
  static constexpr const char* Entry = "goreader_jpeg_module";
  static constexpr int Version = 1;

  // Each scan of a progressive picture is a pass over the coefficients of
  // its pixels, and a picture of a few kilobytes can hold thousands of
  // scans: the scans read stop at this many pixel passes (pixels times
  // scans), and at kMaxScans for small pictures; a picture with more is
  // refused as damaged. Encoders write about ten scans, and a picture of
  // 4096 x 4096 may have 128.
  static constexpr std::int64_t kMaxScanPixels = std::int64_t{1} << 31;
  static constexpr int kMaxScans = 1000;

  // A decoded picture (Format_BGR888), or why there is none: too large, or
  // damaged with libjpeg's message.
  struct Decoded {
    QImage image;
    bool tooLarge = false;
    std::string message;
  };
  // Whether a picture of these sides may be decoded; asked once its header
  // has been read.
  using Fits = std::function<bool(std::int64_t width, std::int64_t height)>;

  virtual ~JpegModule() = default;
  virtual Decoded Decode(std::string_view bytes, const Fits& fits) const = 0;
  // The JPEG file of a 24- or 32-bit picture; empty, with libjpeg's
  // message in `message`, when it cannot be written.
  virtual std::string Encode(const QImage& image, int quality, std::string& message) const = 0;
};

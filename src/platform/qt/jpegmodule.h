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

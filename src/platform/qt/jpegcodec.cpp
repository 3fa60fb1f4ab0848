// JPEG through the JPEG module, loaded with the first JPEG picture.
#include "platform/pluginmodule.h"
#include "platform/qt/jpegmodule.h"
#include "platform/qt/picturecodecs.h"

namespace {

// Throws when PluginInterface gives no JPEG module, naming the module's file in the message.
const JpegModule& module() {
  const JpegModule* jpeg = PluginInterface<JpegModule>();
  if (!jpeg) throw EInvalidGraphic("JPEG pictures cannot be read or written without " + std::string(JpegModule::File));
  return *jpeg;
}

}  // namespace

// The size check runs inside the module once the header is read, before any pixel is decoded. A
// picture over maxPixels and a damaged one both become EInvalidGraphic.
QImage DecodeJpeg(std::string_view bytes, std::int64_t maxPixels) {
  JpegModule::Decoded decoded = module().Decode(
      bytes, [maxPixels](std::int64_t width, std::int64_t height) { return PictureFits(width, height, maxPixels); });
  if (decoded.tooLarge) throw EInvalidGraphic("picture is too large");
  if (decoded.image.isNull()) throw EInvalidGraphic("damaged JPEG picture: " + decoded.message);
  return std::move(decoded.image);
}

std::string EncodeJpeg(const QImage& image, int quality) {
  std::string message;
  std::string file = module().Encode(image, quality, message);
  // The module reports failure only through an empty result, with its reason left in message.
  if (file.empty()) throw EInvalidGraphic("cannot write JPEG picture: " + message);
  return file;
}

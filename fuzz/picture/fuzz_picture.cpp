// Pictures from book packages: any bytes must load or fail with
// EInvalidGraphic, and a loaded picture must be drawable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/streams.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  TBitmap picture;
  try {
    picture.LoadFromStream(stream);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  TBitmap target(16, 16);
  picture.SetTransparent(true);
  target.Canvas().Draw(-3, -2, picture);
  target.Canvas().StretchDraw({0, 0, 16, 16}, picture);
  return 0;
}

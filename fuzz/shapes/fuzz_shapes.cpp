// Loads arbitrary bytes as a vector-shape text, with every book member the
// shape asks for (frame lists, frames, sounds) answered with the same bytes
// and pictures of a small size, then paints it, runs its ticks and moves,
// presses and releases the pointer over it. A value that is no number ends
// an operation with EConvertError, which hosts catch; nothing else may
// escape, and nothing may hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/streams.h"
#include "base/sysutils.h"
#include "common/gui_sandbox.h"
#include "pageobjects/shapes/vgshap.h"
#include "platform/canvas.h"

namespace {

template <typename Work>
void Guarded(Work work) {
  try {
    work();
  } catch (const EConvertError&) {
  }
}

}  // namespace

// Font names from the input reach the font configuration library, which
// keeps what it looked up for good; that is a cache, not a leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartGuiSandbox();
  const std::string text(reinterpret_cast<const char*>(data), size);

  TBitmap screen(96, 72);
  TVGShap shape;
  shape.Name = "s";
  shape.SetWidth(64);
  shape.SetHeight(48);
  shape.SetLeft(8);
  shape.SetTop(12);
  shape.OnImageRequest = [](TBitmap& picture, const std::string& name) { picture.SetSize(1 + name.size() % 9, 3); };
  shape.OnLoadStream = [&](const std::string&, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
    stream->WriteString(text);
  };
  shape.OnSendOut = [](std::string& message) {
    // Answer requests for a box with a new box, others as they came.
    if (message.starts_with("CHANGE ")) message.clear();
  };
  shape.SetCanvas(&screen.Canvas());
  TMemoryStream stream(text);
  Guarded([&] { shape.LoadFromStream(stream); });
  Guarded([&] { shape.LoadFromText(text); });
  Guarded([&] { shape.Refresh(); });
  for (int tick = 0; tick < 12; ++tick) Guarded([&] { shape.TimerTick(); });
  for (int y = -4; y < 52; y += 9) {
    for (int x = -4; x < 68; x += 11) {
      shape.MouseMove(0, x, y);
      shape.MouseDown(mbLeft, 0, x, y);
      shape.MouseUp(mbLeft, 0, x, y);
    }
  }
  Guarded([&] { shape.PlayAll(); });
  Guarded([&] { shape.PaintTo(0, 96, 0, 72, 4, screen.Canvas()); });
  return 0;
}

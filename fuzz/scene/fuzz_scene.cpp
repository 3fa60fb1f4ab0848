// Reads arbitrary bytes as a scene text, with every member and picture the
// scene asks for answered from the same bytes or with a small picture, then
// lays it out at several view sizes, paints it and moves, presses,
// releases and clicks the pointer over it and presses keys. A value that
// is no number ends the load with EConvertError and a widget too large to
// draw with EOutOfResources, which hosts catch; nothing else may escape,
// and nothing may hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "common/gui_sandbox.h"
#include "pageobjects/scene/newscenedocnew.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

template <typename Work>
void Guarded(Work work) {
  try {
    work();
  } catch (const EConvertError&) {
  } catch (const EOutOfResources&) {
  }
}

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartGuiSandbox();
  // Shelf files named by the text are looked for in a folder of its own.
  static const std::string folder = [] {
    std::string dir = "/tmp/fuzz_scene_install";
    std::error_code ec;
    std::filesystem::create_directories(dir + "/system", ec);
    return dir;
  }();
  static paths::ScopedExeDir exeDir(folder);
  const std::string text(reinterpret_cast<const char*>(data), size);

  TBitmap back(120, 90);
  TNewSceneDOCNew scene;
  scene.OnGetImage = [](TBitmap& bitmap, const std::string& name) { bitmap.SetSize(8 + name.size() % 24, 6); };
  scene.OnLoadResource = [&text](const std::string&, TMemoryStream& stream) {
    stream.WriteString(text);
    return PageRights::None();
  };
  scene.OnEventMessage = [](std::string&) {};
  scene.SetCanvas(&back.Canvas());
  for (const auto& [width, height] : {std::pair{120, 90}, std::pair{0, 0}, std::pair{33, 700}}) {
    scene.SetWidth(width);
    scene.SetHeight(height);
    Guarded([&] { scene.LoadFromText(text); });
    scene.Relayout();
    scene.PaintTo({0, width, 0, height, 0}, back.Canvas());
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{60, 45}, std::pair{-1, 100}}) {
      scene.MouseMove(0, x, y);
      scene.MouseDown(mbLeft, 0, x, y);
      scene.MouseUp(mbLeft, 0, x, y);
      scene.Click();
      scene.DblClick();
    }
    char key = 'a';
    std::uint16_t code = 13;
    scene.KeyPress(key);
    scene.KeyDown(code, 0);
    scene.KeyUp(code, 0);
    for (int i = 0; i < scene.NodeCount(); ++i) scene.ReloadNodeImage(i);
  }
  return 0;
}

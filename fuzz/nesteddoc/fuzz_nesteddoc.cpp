// Loads arbitrary bytes as a nested document's text, with every book member
// the document asks for answered with the same bytes and pictures of a small
// size; lays it out at a few sizes, paints it, runs its request and marquee
// ticks and clicks in it. Scripts run under a step budget. Nothing may
// escape, and nothing may hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/limits/pagelimits.h"
#include "base/settings.h"
#include "base/streams.h"
#include "common/gui_sandbox.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/pageobjectmakers.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"
#include "script/programbody.h"

namespace {

// Script steps one call may take, in the document and in every control it
// makes: loops in the input end there.
constexpr const char* kStepBudget = "20000";

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  settings::Set(limits::kWorkStepsSetting, kStepBudget);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FakeClock& clock = StartGuiSandbox();
  static ScopedService<const FontProvider> fonts(FixedFontProvider());
  // The document's boards and controls are the real ones, as in the reader.
  static PageObjectMakers makers;
  static ScopedService<PageObjectMaker> makerGuard(makers);
  const std::string text(reinterpret_cast<const char*>(data), size);

  TBitmap screen(160, 120);
  TBMPDOC doc;
  doc.SetCanvas(&screen.Canvas());
  doc.OnImageRequest = [](TBitmap& picture, const std::string& name) { picture.SetSize(1 + name.size() % 9, 3); };
  doc.OnLoadScriptStream = [&](const std::string&, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
    stream = std::make_unique<TMemoryStream>(text);
  };
  doc.OnSendOut = [](std::string&) {};
  doc.SetMarquee(size % 2 == 1);
  doc.SetLeft(4);
  doc.SetTop(4);
  doc.SetWidth(120);
  doc.SetHeight(60);
  doc.SetShown(true);
  doc.SetText(text);
  for (int width : {40, 200, 1}) {
    doc.SetWidth(width);
    doc.SetHeight(width / 2);
    doc.Relayout();
    doc.Repaint();
    doc.PaintTo(0, screen.Canvas());
  }
  for (int y : {2, 10, 30}) {
    doc.MouseMove(0, 10, y);
    doc.MouseDown(mbLeft, 0, 10, y);
    doc.MouseUp(mbLeft, 0, 10, y);
  }
  doc.Click();
  clock.Advance(500);
  TMemoryStream stream(text);
  doc.LoadFromStream(&stream);
  doc.Repaint();
  clock.Advance(200);
  return 0;
}

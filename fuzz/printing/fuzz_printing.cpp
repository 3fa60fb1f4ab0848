// Arbitrary bytes as a record text to print: reading the header and the
// main line and laying out the page must never crash, and every stone of
// the diagram and the notes stays inside the page.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "goboard/print/printqipu.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/recordingprinter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecordingDialogs dialogs;
  static ScopedService<DialogService> quiet(dialogs);
  static RecordingPrinter printer;
  static ScopedService<PrintTarget> target(printer);
  dialogs.calls.clear();
  printer.documents.clear();

  TPrintQipu print;
  print.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
  print.Print();
  if (!print.Board) return 0;
  for (const auto& drawn : printer.documents.at(0).drawn) {
    if (drawn.kind != "ellipse") continue;
    const TRect r = drawn.Bounds();
    if (r.Left < 0 || r.Right > printer.PageWidth() || r.Top < 0 || r.Bottom > printer.PageHeight()) {
      std::fprintf(stderr, "fuzz_printing: a stone lies off the page\n");
      std::abort();
    }
  }
  return 0;
}

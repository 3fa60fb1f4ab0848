// Style sheets and inline style texts from pages: any text must be read
// without a crash; unreadable numbers end in EConvertError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/sysutils.h"
#include "markup/styles/stylelist.h"
#include "markup/styles/styletexts.h"
#include "platform/fakes/fakedialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecordingDialogs dialogs;
  static ScopedService<DialogService> quiet(dialogs);
  dialogs.calls.clear();
  std::string text(reinterpret_cast<const char*>(data), size);

  TStyleList list;
  list.ParseStyleSheet(text);
  list.FindStyle("A");

  ParseTextDecoration(text);
  ParseFontWeight(text);
  ParseFontStyle(text);
  ParseFontFamily(text);
  try {
    ParseFontSize(text);
  } catch (const EConvertError&) {
  }
  try {
    ParseStrokeColor(text);
  } catch (const EConvertError&) {
  }
  try {
    ParseColorValue(text);
  } catch (const EConvertError&) {
  }
  return 0;
}

// Parses and lays out arbitrary bytes as a page at a few widths, with every
// event of the flow answered the way a viewer would: pictures of a small
// size, image maps kept in a map list, objects named, scripts answered with
// their own text. A number or colour that cannot be read ends a parse with
// EConvertError, which the viewer catches; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <string>

#include "markup/imagemaps.h"
#include "markup/linepropertylist.h"
#include "markup/simplecellitem.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/font_provider.h"
#include "platform/sysutils.h"

namespace {

void layOut(std::string_view page, int width) {
  TBitmap bitmap(1, 1);
  bitmap.Canvas().SetFontProvider(FixedFontProvider());
  TMaps maps;
  TLinePropertyList lines;
  TSimpleCellItem flow;
  lines.OnGetLineWidth = [&](int& line) { line = flow.UsedWidth(line); };
  flow.LineList = &lines;
  flow.SetCanvas(&bitmap.Canvas());
  flow.Width = width;
  flow.MarginLeft = flow.MarginRight = width / 30;
  flow.LineHeight = 5;
  flow.FirstLine = 1;
  flow.FontName = "Times New Roma";
  flow.FontSize = 12;
  int objects = 10000;
  flow.OnImageRequest = [](TBitmap& picture, const std::string& name) { picture.SetSize(8 + name.size() % 16, 8); };
  flow.OnDefineMap = [&](const std::string& name, int command, const std::string& text) {
    maps.DefineMap(name, command, text);
  };
  flow.OnFindMap = [&](const std::string& name, TSingleMap*& map) { map = maps.FindMap(name); };
  flow.OnCreateObject = [&](const std::string&, std::string& name, int, int, int, int, std::uint8_t,
                            const std::string&) {
    if (name.empty()) name = "obj" + std::to_string(objects++);
  };
  flow.OnMessage = [](std::string& message) {
    if (message.starts_with("FORM ")) message = "form1";
  };
  flow.OnPageBlock = [](std::string&) {};
  try {
    flow.ParseMarkup(page);
  } catch (const EConvertError&) {
  }
  flow.Reparse();
  int height = 0;
  flow.FindIdRange("a", height);
  flow.SetArbiFont("a", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view page(reinterpret_cast<const char*>(data), size);
  for (int width : {0, 37, 320, 800}) layOut(page, width);
  return 0;
}

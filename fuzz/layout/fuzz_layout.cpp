// Parses and lays out arbitrary bytes as a page at a few widths, paints it
// and moves and clicks the mouse over it, with every event of the flow
// answered the way a viewer would: pictures of a small size, image maps kept
// in a map list, link styles read from the page's STYLE blocks, objects
// named, scripts answered with their own text. A number or colour that
// cannot be read is mended, so nothing may escape a parse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/sysutils.h"
#include "markup/input/imagemaps.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "markup/styles/stylelist.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/fontprovider.h"

namespace {

// Style sheets with errors show message boxes; nobody answers them here.
class QuietDialogs : public DialogService {
public:
  int MessageBox(std::string_view, std::string_view, unsigned flags) override { return FirstButtonAnswer(flags); }
};

void layOut(std::string_view page, int width) {
  TBitmap bitmap(1, 1);
  bitmap.Canvas().SetFontProvider(FixedFontProvider());
  TMaps maps;
  TStyleList styles;
  TLinePropertyList lines;
  TSimpleCellItem flow;
  SetUpPageFlow(flow, lines, bitmap.Canvas(), width);
  int objects = 10000;
  flow.OnImageRequest = [](TBitmap& picture, const std::string& name) { picture.SetSize(8 + name.size() % 16, 8); };
  flow.OnDefineMap = [&](const std::string& name, int command, const std::string& text) {
    // As the viewer does: an area whose numbers cannot be read is left out.
    try {
      maps.DefineMap(name, command, text);
    } catch (const EConvertError&) {
    }
  };
  flow.OnFindMap = [&](const std::string& name, TSingleMap*& map) { map = maps.FindMap(name); };
  flow.OnCreateObject = [&](const std::string&, std::string& name, int, int, int, int, std::uint8_t,
                            const std::string&) {
    if (name.empty()) name = "obj" + std::to_string(objects++);
  };
  flow.OnMessage = [](std::string& message) {
    if (message.starts_with("FORM ")) message = "form1";
  };
  flow.OnFindStyle = [&](const std::string& name, TLinkStyle*& style) { style = styles.FindStyle(name); };
  flow.OnObjectPlaced = [](std::string&) {};
  flow.OnPageBlock = [&](std::string& block) {
    if (block.starts_with("STYLE ")) styles.ParseStyleSheet(block.substr(6));
  };
  flow.ParseMarkup(page);
  flow.Reparse();
  TBitmap screen(160, 120);
  screen.Canvas().SetFontProvider(FixedFontProvider());
  for (int scroll : {0, 100}) flow.Paint({0, screen.Width(), 0, screen.Height(), scroll}, screen.Canvas());
  for (int y = 0; y < 120; y += 7) {
    for (int x = 0; x < width + 8; x += 9) {
      flow.MouseMove(0, x, y);
      flow.MouseDown(mbLeft, 0, x, y);
      flow.MouseUp(mbLeft, 0, x, y);
    }
  }
  int height = 0;
  flow.FindIdRange("a", height);
  flow.SetArbiFont("a", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietDialogs quiet;
  static ScopedService<DialogService> guard(quiet);
  std::string_view page(reinterpret_cast<const char*>(data), size);
  for (int width : {0, 37, 320, 800}) layOut(page, width);
  return 0;
}

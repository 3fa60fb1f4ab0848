// Arbitrary bytes as what a page, its scripts, its records and the game
// server tell a board object, one line each: the first line is the panel
// layout, then
//   L text     load a record file ("|" stands for a line break)
//   E report   a report of the board (comments, marks, exercises)
//   M word arg a script method (files and printing left out)
//   K n        a button of the strip       @XY  a click at the point XY
//   S list     a button list text read into a strip of its own
//   P          paint the page              T    an autoplay tick
// The object must take every line without a crash and keep its height the
// board view's.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/gbk.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "goboard/widget/board.h"
#include "pageobjects/board/newboardclass.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/fontprovider.h"

namespace {

class QuietDialogs : public DialogService {
public:
  int MessageBox(std::string_view, std::string_view, unsigned) override { return IDOK; }
};

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_pageboard: %s\n", what);
    std::abort();
  }
}

// Script methods that touch files or the printer stay out.
bool Harmless(std::string_view word) {
  const std::string upper = gbk::upper(word);
  return upper != "LOADFROMFILE" && upper != "SAVETOFILE" && upper != "PRINTOUT";
}

void Obey(TXMLBoard& object, TBitmap& page, std::string_view line) {
  if (line.empty()) return;
  const std::string_view rest = line.substr(1);
  TNewBoardClass& board = object.NewBoard();
  switch (line[0]) {
    case 'L': {
      TMemoryStream record(gbk::replaceChar(rest, '|', '\n'));
      return object.LoadFromStream(record);
    }
    case 'E': {
      std::string report(TrimView(rest));
      return board.BoardEvent(report);
    }
    case 'M': {
      const std::string text = Trim(rest);
      const std::size_t blank = text.find(' ');
      const std::string word = text.substr(0, blank);
      if (Harmless(word)) object.CallMethod(word, blank == std::string::npos ? "" : text.substr(blank + 1));
      return;
    }
    case 'K': return board.ButtonCommand("B " + Trim(rest));
    case '@': {
      TBoard* widget = board.Board();
      if (!widget) return;
      const TPoint corner = widget->PointToPixel(TrimView(rest));
      const int x = object.Left() + board.Left() + widget->X + corner.X + widget->Step() / 2;
      const int y = object.Top() + board.Top() + widget->Y + corner.Y + widget->Step() / 2;
      object.MouseMove(0, x, y);
      object.MouseDown(mbLeft, 0, x, y);
      return object.MouseUp(mbLeft, 0, x, y);
    }
    case 'S': {
      TButtonContainer strip;
      strip.OnImageRequest = [](const std::string&) { return std::make_unique<TBitmap>(4, 4); };
      strip.SetWidth(100);
      strip.SetHeight(60);
      strip.SetLayoutMode(static_cast<std::uint8_t>(rest.size() % 6));
      return strip.LoadButtons(rest);
    }
    case 'P': return object.Paint({0, page.Width(), 0, page.Height(), 0}, page.Canvas());
    case 'T': return object.AutoPlayTick();
    default: return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietDialogs dialogs;
  static ScopedService<DialogService> guard(dialogs);
  static ScopedService<const FontProvider> fonts(FixedFontProvider());

  std::string_view input(reinterpret_cast<const char*>(data), size);
  TBitmap page(400, 240);
  TXMLBoard object;
  object.SetCanvas(&page.Canvas());
  object.SetLeft(5);
  object.SetTop(5);
  object.SetWidth(380);
  bool first = true;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (first) {
      object.SetXType(StrToIntDef(TrimView(line), 0) % 8);
      first = false;
      continue;
    }
    try {
      Obey(object, page, line);
    } catch (const EConvertError&) {
      // A number or record that does not read: what was read stays.
    }
    Require(object.Height() == object.NewBoard().ViewHeight(), "height");
  }
  return 0;
}

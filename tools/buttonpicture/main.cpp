// buttonpicture LIST OUTDIR: draws the button pictures that LIST names into
// OUTDIR. Each line of LIST (GBK) is
//   FILE.bmp;WIDTH;HEIGHT;TOP;BOTTOM;TEXTCOLOUR;LABEL
// a picture of that size filled with a gradient from the top colour to the
// bottom one, framed, with the label centred. Colours are written as pages
// write them: "#" and hexadecimal digits in the order blue, green, red. A
// label that begins with [book] draws a book's cover: a spine along the
// left edge and the rest of the label on the cover beside it.
//
// buttonpicture --states LIST OUTDIR: draws the four state pictures of
// each button that LIST names. Each line of LIST (GBK) is
//   NAME;WIDTH;HEIGHT;LABEL
// and gives NAME.bmp (normal), NAME-1.bmp (pointer over, lighter),
// NAME-2.bmp (pressed, darker and sunken) and NAME-3.bmp (disabled, grey).
// The label is a text, or one of the symbols [first], [previous], [next]
// and [last], drawn as arrows for buttons too narrow for their caption, or
// [play], [pause], [back], [forward] and [list] for the sound buttons.
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "base/colors.h"
#include "base/gbk.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "guitool.h"
#include "markup/paint/gradients.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "terminal_text.h"

namespace {

constexpr int kLabelSize = 10;
// A label that does not fit at the label size with this margin on each
// side is drawn one size smaller.
constexpr int kLabelMargin = 3;

constexpr std::string_view kBookCover = "[book]";
constexpr TColor kFrame = RGB(0x60, 0x50, 0x40);

void DrawButton(std::string line, const std::filesystem::path& folder) {
  const std::string file = Trim(CutItem(line, ';'));
  const int width = StrToInt(Trim(CutItem(line, ';')));
  const int height = StrToInt(Trim(CutItem(line, ';')));
  const std::string from = Trim(CutItem(line, ';'));
  const std::string to = Trim(CutItem(line, ';'));
  const TColor textColor = StringToColor(gbk::replaceChar(Trim(CutItem(line, ';')), '#', '$'));
  std::string label = Trim(line);
  TBitmap picture(width, height);
  FillGradientBitmap(from + ";0;" + to + ";100", picture);
  TCanvas& canvas = picture.Canvas();
  int left = 0;
  if (label.starts_with(kBookCover)) {
    label.erase(0, kBookCover.size());
    left = width / 6;
    canvas.Brush().Color = kFrame;
    canvas.FillRect({0, 0, left, height});
  }
  canvas.Brush().Style = bsClear;
  canvas.Pen().Color = kFrame;
  canvas.Rectangle(0, 0, width, height);
  canvas.Font().Name = kDefaultFaceName;
  canvas.Font().Size = kLabelSize;
  canvas.Font().Color = textColor;
  canvas.Font().Style = fsBold;
  canvas.TextOut(left + (width - left - canvas.TextWidth(label)) / 2, (height - canvas.TextHeight(label)) / 2, label);
  picture.SaveToFile(paths::HostPathIn(folder, file));
}

// How one state of a button looks. No colour is pure white: the button
// strip shows white pixels of a picture as see-through.
struct StateLook {
  const char* suffix;
  TColor top, bottom;  // the gradient
  TColor frame;
  TColor ink;   // label and symbols
  TColor edge;  // the line inside the frame along the top and the left
  bool sunken;  // the label moves one pixel right and down
};

constexpr std::array<StateLook, 4> kStates = {{
    {"", RGB(0xF8, 0xF0, 0xE0), RGB(0xD8, 0xC0, 0x90), RGB(0x60, 0x50, 0x40), RGB(0x40, 0x20, 0x00),
     RGB(0xFC, 0xF8, 0xF0), false},
    {"-1", RGB(0xFE, 0xFA, 0xEE), RGB(0xF0, 0xD8, 0xA0), RGB(0x90, 0x60, 0x20), RGB(0xC0, 0x40, 0x00),
     RGB(0xFE, 0xFC, 0xF6), false},
    {"-2", RGB(0xB0, 0x90, 0x58), RGB(0xE0, 0xCC, 0xA0), RGB(0x40, 0x30, 0x20), RGB(0x20, 0x10, 0x00),
     RGB(0x70, 0x58, 0x30), true},
    {"-3", RGB(0xEC, 0xEC, 0xEC), RGB(0xC8, 0xC8, 0xC8), RGB(0xA0, 0xA0, 0xA0), RGB(0x98, 0x98, 0x98),
     RGB(0xF4, 0xF4, 0xF4), false},
}};

enum class Symbol { None, First, Previous, Next, Last, Play, Pause, Back, Forward, List };

Symbol SymbolOf(std::string_view label) {
  constexpr std::pair<std::string_view, Symbol> kSymbols[] = {
      {"[first]", Symbol::First}, {"[previous]", Symbol::Previous}, {"[next]", Symbol::Next},
      {"[last]", Symbol::Last},   {"[play]", Symbol::Play},         {"[pause]", Symbol::Pause},
      {"[back]", Symbol::Back},   {"[forward]", Symbol::Forward},   {"[list]", Symbol::List}};
  for (const auto& [name, symbol] : kSymbols)
    if (label == name) return symbol;
  return Symbol::None;
}

// A triangle pointing left (toward -1) or right (toward 1) whose base lies
// at x = back and whose tip reaches `length` pixels further.
void DrawTriangle(TCanvas& canvas, int back, int cy, int toward, int length, int half) {
  const TPoint triangle[] = {{back, cy - half}, {back, cy + half}, {back + toward * length, cy}};
  canvas.Polygon(triangle);
}

// A bar of the ink `width` pixels wide from x on, `half` above and below cy.
void DrawBar(TCanvas& canvas, int x, int cy, int width, int half) {
  canvas.FillRect({x, cy - half, x + width, cy + half + 1});
}

// A symbol around the centre (cx, cy): a triangle pointing left or right
// (with a bar at its tip for the first and last buttons, doubled for back
// and forward), two bars for pause, three lines for a list.
void DrawSymbol(TCanvas& canvas, Symbol symbol, int cx, int cy) {
  const int half = 5;  // half the symbol's height
  switch (symbol) {
    case Symbol::First:
    case Symbol::Previous:
    case Symbol::Next:
    case Symbol::Last: {
      const int toward = symbol == Symbol::First || symbol == Symbol::Previous ? -1 : 1;
      const bool bar = symbol == Symbol::First || symbol == Symbol::Last;
      const int shift = bar ? -toward : 0;
      DrawTriangle(canvas, cx + shift - toward * 3, cy, toward, 6, half);
      if (bar) {
        const int x = cx + shift + toward * 4;
        DrawBar(canvas, std::min(x, x + toward), cy, 2, half);
      }
      break;
    }
    case Symbol::Play: DrawTriangle(canvas, cx - 3, cy, 1, 7, half); break;
    case Symbol::Pause:
      DrawBar(canvas, cx - 3, cy, 2, half - 1);
      DrawBar(canvas, cx + 1, cy, 2, half - 1);
      break;
    case Symbol::Back:
    case Symbol::Forward: {
      const int toward = symbol == Symbol::Back ? -1 : 1;
      DrawTriangle(canvas, cx - toward * 4, cy, toward, 4, half - 1);
      DrawTriangle(canvas, cx, cy, toward, 4, half - 1);
      break;
    }
    case Symbol::List:
      for (int dy : {-3, 0, 3}) canvas.FillRect({cx - 4, cy + dy - 1, cx + 5, cy + dy + 1});
      break;
    case Symbol::None: break;
  }
}

void DrawState(const StateLook& look, int width, int height, const std::string& label, TBitmap& picture) {
  TCanvas& canvas = picture.Canvas();
  DrawGradientLines(canvas, 0, 0, height - 1, 0, look.top, look.bottom, width);
  canvas.Pen().Color = look.edge;
  canvas.MoveTo(1, height - 2);
  canvas.LineTo(1, 1);
  canvas.LineTo(width - 1, 1);
  canvas.Brush().Style = bsClear;
  canvas.Pen().Color = look.frame;
  canvas.Rectangle(0, 0, width, height);
  const int shift = look.sunken ? 1 : 0;
  if (Symbol symbol = SymbolOf(label); symbol != Symbol::None) {
    canvas.Pen().Color = look.ink;
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = look.ink;
    DrawSymbol(canvas, symbol, width / 2 + shift, height / 2 + shift);
    return;
  }
  canvas.Font().Name = kDefaultFaceName;
  canvas.Font().Size = kLabelSize;
  canvas.Font().Style = fsBold;
  if (canvas.TextWidth(label) > width - 2 * kLabelMargin) canvas.Font().Size = kLabelSize - 1;
  canvas.Font().Color = look.ink;
  canvas.TextOut((width - canvas.TextWidth(label)) / 2 + shift, (height - canvas.TextHeight(label)) / 2 + shift, label);
}

void DrawStates(std::string line, const std::filesystem::path& folder) {
  const std::string name = Trim(CutItem(line, ';'));
  const int width = StrToInt(Trim(CutItem(line, ';')));
  const int height = StrToInt(Trim(CutItem(line, ';')));
  const std::string label = Trim(line);
  for (const StateLook& look : kStates) {
    TBitmap picture(width, height);
    DrawState(look, width, height, label, picture);
    picture.SaveToFile(paths::HostPathIn(folder, name + look.suffix + ".bmp"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool states = argc >= 2 && std::strcmp(argv[1], "--states") == 0;
  const int given = argc - (states ? 2 : 1);
  if (given != 2) {
    if (given == 1)
      std::fprintf(stderr, "buttonpicture: no OUTDIR: name the folder that the pictures of %s go into\n",
                   TerminalUtf8(argv[argc - 1]).c_str());
    std::fputs("usage: buttonpicture [--states] LIST OUTDIR\n", stderr);
    return 2;
  }
  try {
    PrepareGuiTool();
    QGuiApplication app(argc, argv);
    const std::string list = ReadFileBytes(argv[argc - 2]);
    if (const std::string warning = Utf8Warning(list, argv[argc - 2]); !warning.empty())
      std::fprintf(stderr, "buttonpicture: warning: %s\n", warning.c_str());
    TStringList lines;
    lines.SetText(list);
    const std::filesystem::path folder = argv[argc - 1];
    int number = 0;
    for (const std::string& line : lines.Lines()) {
      ++number;
      if (Trim(line).empty()) continue;
      try {
        if (states) DrawStates(line, folder);
        else DrawButton(line, folder);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "buttonpicture: %s: line %d: %s\n", TerminalUtf8(argv[argc - 2]).c_str(), number,
                     TerminalMessage(error.what()).c_str());
        return 1;
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "buttonpicture: %s\n", error.what());
    return 1;
  }
  return 0;
}

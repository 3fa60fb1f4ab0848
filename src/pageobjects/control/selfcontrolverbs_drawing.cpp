// TSelfControlItem: the drawing verbs: figures and text on its picture,
// and a repaint onto the host.
#include "base/sysutils.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "platform/canvas.h"
#include "script/callarguments.h"

namespace {

using namespace commands;

// Runs a drawing verb on the control's picture with its unquoted arguments.
template <void (*Draw)(TCanvas&, const std::string&, VerbCall&)>
void OnPicture(VerbCall& call) {
  if (TCanvas* canvas = call.Control.DrawingCanvas()) Draw(*canvas, Unquoted(call.Args), call);
}

void DrawToParent(VerbCall& call) { call.Control.Repaint(); }

void Arc(TCanvas& canvas, const std::string& args, VerbCall&) {
  int p[8];
  for (int i = 0; i < 8; ++i) p[i] = IntItem(args, i);
  canvas.Arc(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

void Rectangle(TCanvas& canvas, const std::string& args, VerbCall&) {
  canvas.Rectangle(IntItem(args, 0), IntItem(args, 1), IntItem(args, 2), IntItem(args, 3));
}

void Ellipse(TCanvas& canvas, const std::string& args, VerbCall&) {
  canvas.Ellipse(IntItem(args, 0), IntItem(args, 1), IntItem(args, 2), IntItem(args, 3));
}

void MoveTo(TCanvas& canvas, const std::string& args, VerbCall&) { canvas.MoveTo(IntItem(args, 0), IntItem(args, 1)); }

void LineTo(TCanvas& canvas, const std::string& args, VerbCall&) { canvas.LineTo(IntItem(args, 0), IntItem(args, 1)); }

void TextOutToBmp(VerbCall& call) {
  if (!call.Control.Bitmaps) return;
  const std::string args = Unquoted(call.Args);
  call.Control.Bitmaps->TextOutTo(Item(args, 0), IntItem(args, 1), IntItem(args, 2), IntItem(args, 3), Item(args, 4),
                                  Item(args, 5), ItemsAfter(args, 6));
}

// The next word of a text: up to and including its next blank, or all of
// what is left.
std::string CutWord(std::string& text) {
  std::size_t blank = text.find(' ');
  std::string word = text.substr(0, blank == std::string::npos ? std::string::npos : blank + 1);
  text.erase(0, word.size());
  return word;
}

// Writes the text from (x, y) and breaks lines after blanks before they
// reach the control's right edge; a word too wide for any line stays at the
// end of the line it began on.
void TextOut(TCanvas& canvas, const std::string& args, VerbCall& call) {
  const int x = IntItem(args, 0);
  const int y = IntItem(args, 1);
  const int width = call.Control.Width();
  std::string text = ItemsAfter(args, 2);
  std::string line;
  for (int n = 1;; ++n) {
    auto write = [&] { canvas.TextOut(x, y + canvas.TextHeight(line) * (n - 1), line); };
    for (;;) {
      std::string word = CutWord(text);
      line += word;
      if (x + canvas.TextWidth(line) < width) {
        if (!text.empty()) continue;
        write();
        return;
      }
      if (line.size() > word.size() && x + canvas.TextWidth(word) < width) {
        line.erase(line.size() - word.size());
        text.insert(0, word);
      }
      write();
      break;
    }
    line.clear();
    if (text.empty()) return;
  }
}

// A colour written with a one-character prefix ("#FF0000").
TColor PrefixedColour(const std::string& text) { return StringToColor("$" + text.substr(text.empty() ? 0 : 1)); }

void DrawDisabledText(TCanvas& canvas, const std::string& args, VerbCall& call) {
  const std::string text = Item(args, 0);
  const int x = (call.Control.Width() - canvas.TextWidth(text)) / 2;
  const int y = (call.Control.Height() - canvas.TextHeight(text)) / 2;
  canvas.Brush().Style = bsClear;
  canvas.Font().Color = PrefixedColour(Trim(Item(args, 1)));
  canvas.TextOut(x + 1, y + 1, text);
  canvas.Font().Color = PrefixedColour(Trim(Item(args, 2)));
  canvas.TextOut(x, y, text);
}

// The whole argument text is the text, commas included.
void CenterAlignTextOut(TCanvas& canvas, const std::string& args, VerbCall& call) {
  const std::string text = ItemsAfter(args, 0);
  canvas.TextOut((call.Control.Width() - canvas.TextWidth(text)) / 2,
                 (call.Control.Height() - canvas.TextHeight(text)) / 2, text);
}

constexpr VerbWord kDrawingVerbs[] = {
    {"DRAWTOPARENT", DrawToParent},
    {"ARC", OnPicture<Arc>},
    {"RECTANGLE", OnPicture<Rectangle>},
    {"TEXTOUTTOBMP", TextOutToBmp},
    {"TEXTOUT", OnPicture<TextOut>},
    {"DRAWDISABLEDTEXT", OnPicture<DrawDisabledText>},
    {"CENTERALIGNTEXTOUT", OnPicture<CenterAlignTextOut>},
    {"MOVETO", OnPicture<MoveTo>},
    {"LINETO", OnPicture<LineTo>},
    {"ELLIPSE", OnPicture<Ellipse>},
};

}  // namespace

std::span<const VerbWord> DrawingVerbs() { return kDrawingVerbs; }

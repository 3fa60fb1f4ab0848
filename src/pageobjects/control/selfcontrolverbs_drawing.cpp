// TSelfControlItem: the drawing verbs: figures and text on its picture,
// and a repaint onto the host.
#include <algorithm>
#include <string_view>

#include "base/sysutils.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "platform/canvas.h"
#include "script/callarguments.h"

namespace {

using namespace commands;

// Runs a drawing verb on the control's picture with its unquoted arguments.
// Each verb counts the part of the picture it draws on against the paint
// (TSelfControlItem::MayDraw) before it draws.
template <void (*Draw)(TCanvas&, const std::string&, VerbCall&)>
void OnPicture(VerbCall& call) {
  if (TCanvas* canvas = call.Control.DrawingCanvas()) Draw(*canvas, Unquoted(call.Args), call);
}

void DrawToParent(VerbCall& call) { call.Control.Repaint(); }

// The box of a figure from its corners, widened by the pen on every side.
TRect FigureBox(const TCanvas& canvas, int x1, int y1, int x2, int y2) {
  const int pen = std::max(canvas.Pen().Width, 1);
  return {std::min(x1, x2) - pen, std::min(y1, y2) - pen, std::max(x1, x2) + pen, std::max(y1, y2) + pen};
}

// The box of a text written at (x, y).
TRect TextBox(const TCanvas& canvas, int x, int y, std::string_view text) {
  return {x, y, x + canvas.TextWidth(text), y + canvas.TextHeight(text)};
}

void Arc(TCanvas& canvas, const std::string& args, VerbCall& call) {
  int p[8];
  for (int i = 0; i < 8; ++i) p[i] = IntItem(args, i);
  if (call.Control.MayDraw(FigureBox(canvas, p[0], p[1], p[2], p[3])))
    canvas.Arc(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

void Rectangle(TCanvas& canvas, const std::string& args, VerbCall& call) {
  const int x1 = IntItem(args, 0), y1 = IntItem(args, 1), x2 = IntItem(args, 2), y2 = IntItem(args, 3);
  if (call.Control.MayDraw(FigureBox(canvas, x1, y1, x2, y2))) canvas.Rectangle(x1, y1, x2, y2);
}

void Ellipse(TCanvas& canvas, const std::string& args, VerbCall& call) {
  const int x1 = IntItem(args, 0), y1 = IntItem(args, 1), x2 = IntItem(args, 2), y2 = IntItem(args, 3);
  if (call.Control.MayDraw(FigureBox(canvas, x1, y1, x2, y2))) canvas.Ellipse(x1, y1, x2, y2);
}

void MoveTo(TCanvas& canvas, const std::string& args, VerbCall&) { canvas.MoveTo(IntItem(args, 0), IntItem(args, 1)); }

// A line not drawn still moves the pen, as a line drawn does.
void LineTo(TCanvas& canvas, const std::string& args, VerbCall& call) {
  const int x = IntItem(args, 0), y = IntItem(args, 1);
  const TPoint from = canvas.PenPos();
  if (call.Control.MayDraw(FigureBox(canvas, from.X, from.Y, x, y))) canvas.LineTo(x, y);
  else canvas.MoveTo(x, y);
}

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
    auto write = [&] {
      const int top = y + canvas.TextHeight(line) * (n - 1);
      if (call.Control.MayDraw(TextBox(canvas, x, top, line))) canvas.TextOut(x, top, line);
    };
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
  // The text twice, the shadow a pixel further.
  const TRect box = TextBox(canvas, x, y, text);
  if (!call.Control.MayDraw({box.Left, box.Top, box.Right + 1, box.Bottom + 1})) return;
  canvas.Brush().Style = bsClear;
  canvas.Font().Color = PrefixedColour(Trim(Item(args, 1)));
  canvas.TextOut(x + 1, y + 1, text);
  canvas.Font().Color = PrefixedColour(Trim(Item(args, 2)));
  canvas.TextOut(x, y, text);
}

// The whole argument text is the text, commas included.
void CenterAlignTextOut(TCanvas& canvas, const std::string& args, VerbCall& call) {
  const std::string text = ItemsAfter(args, 0);
  const int x = (call.Control.Width() - canvas.TextWidth(text)) / 2;
  const int y = (call.Control.Height() - canvas.TextHeight(text)) / 2;
  if (call.Control.MayDraw(TextBox(canvas, x, y, text))) canvas.TextOut(x, y, text);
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

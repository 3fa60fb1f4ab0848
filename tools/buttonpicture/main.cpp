// buttonpicture LIST OUTDIR: draws the button pictures that LIST names into
// OUTDIR. Each line of LIST (GBK) is
//   FILE.bmp;WIDTH;HEIGHT;TOP;BOTTOM;TEXTCOLOUR;LABEL
// a picture of that size filled with a gradient from the top colour to the
// bottom one, framed, with the label centred. Colours are written as pages
// write them: "#" and hexadecimal digits in the order blue, green, red.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "base/colors.h"
#include "base/gbk.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/paint/gradients.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

void DrawButton(std::string line, const std::filesystem::path& folder) {
  const std::string file = Trim(CutItem(line, ';'));
  const int width = StrToInt(Trim(CutItem(line, ';')));
  const int height = StrToInt(Trim(CutItem(line, ';')));
  const std::string from = Trim(CutItem(line, ';'));
  const std::string to = Trim(CutItem(line, ';'));
  const TColor textColor = StringToColor(gbk::replaceChar(Trim(CutItem(line, ';')), '#', '$'));
  const std::string label = Trim(line);
  TBitmap picture(width, height);
  FillGradientBitmap(from + ";0;" + to + ";100", picture);
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().Style = bsClear;
  canvas.Pen().Color = RGB(0x60, 0x50, 0x40);
  canvas.Rectangle(0, 0, width, height);
  canvas.Font().Name = kDefaultFaceName;
  canvas.Font().Size = 10;
  canvas.Font().Color = textColor;
  canvas.Font().Style = fsBold;
  canvas.TextOut((width - canvas.TextWidth(label)) / 2, (height - canvas.TextHeight(label)) / 2, label);
  picture.SaveToFile(folder / file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: buttonpicture LIST OUTDIR\n", stderr);
    return 2;
  }
  try {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    TStringList lines;
    lines.SetText(ReadFileBytes(argv[1]));
    for (const std::string& line : lines.Lines())
      if (!Trim(line).empty()) DrawButton(line, argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "buttonpicture: %s\n", error.what());
    return 1;
  }
  return 0;
}

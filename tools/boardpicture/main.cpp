// boardpicture: board pictures.
//   boardpicture OUT.bmp SIZE
//     the sample books' 9 x 9 board with a few stones, SIZE x SIZE pixels
//   boardpicture RECORD [-o OUT.png] [-w WIDTH] [-m MOVE] [--flat] [--numbers] [--no-axis] [--quiet]
//     a position of a record file drawn by the board widget: the last move,
//     or move MOVE of the main line (0: the empty board); shaded stones
//     unless --flat. The move shown and the board's refusals are printed
//     with their moves, each point as the board's margins name it with the
//     record's letters beside, "Q16 (QD)" (none with --quiet: the build
//     draws the sample record quietly); with --protocol every message the
//     board sends its page.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "base/streams.h"
#include "base/sysutils.h"
#include "guitool.h"
#include "platform/bitmap.h"
#include "recordpicture.h"
#include "recordproblems.h"
#include "sampleboard.h"
#include "terminal_text.h"

namespace {

int Usage() {
  std::fputs(
      "usage: boardpicture OUT.bmp SIZE (16 to 4096)\n"
      "       boardpicture RECORD [-o OUT.png] [-w WIDTH] [-m MOVE] [--flat] [--numbers] [--no-axis] "
      "[--quiet | --protocol]\n",
      stderr);
  return 2;
}

int DrawRecord(const std::vector<std::string>& args) {
  std::string record, output = "board.png";
  TRecordPicture options;
  bool quiet = false, protocol = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o" || arg == "-w" || arg == "-m") {
      if (i + 1 >= args.size()) return Usage();
      const std::string& value = args[++i];
      if (arg == "-o") output = value;
      else if (arg == "-w" && (!TryStrToInt(value, options.Width) || options.Width < 20 || options.Width > 4096))
        return Usage();
      else if (arg == "-m" && (!TryStrToInt(value, options.Move) || options.Move < 0)) return Usage();
    } else if (arg == "--flat") {
      options.Shaded = false;
    } else if (arg == "--numbers") {
      options.Numbers = true;
    } else if (arg == "--no-axis") {
      options.Axis = false;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--protocol") {
      protocol = true;
    } else if (arg.starts_with("-") || !record.empty()) {
      return Usage();
    } else {
      record = arg;
    }
  }
  if (record.empty() || (quiet && protocol)) return Usage();
  const std::string text = ReadFileBytes(record);
  CheckRecordText(text);
  std::vector<std::string> messages;
  const auto picture = DrawRecordPosition(text, options, messages);
  picture->SaveToFile(output);
  if (protocol) {
    for (const std::string& message : messages) std::printf("%s\n", TerminalText(message).c_str());
  } else if (!quiet) {
    std::printf("shows %s\n", ShownMove(text, options.Move).c_str());
    for (const std::string& refusal : BoardRefusals(messages, text)) std::printf("%s\n", TerminalText(refusal).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  int size = 0;
  try {
    if (args.size() == 2 && TryStrToInt(args[1], size)) {
      if (size < 16 || size > 4096) return Usage();
      WriteFileBytes(args[0], SampleBoardBmp(size));
      return 0;
    }
    PrepareGuiTool();
    QGuiApplication app(argc, argv);
    return DrawRecord(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "boardpicture: %s\n", TerminalMessage(e.what()).c_str());
    return 1;
  }
}

// boardpicture: board pictures.
//   boardpicture OUT.bmp SIZE
//     the sample books' 9 x 9 board with a few stones, SIZE x SIZE pixels
//   boardpicture RECORD [-o OUT.png] [-w WIDTH] [-m MOVE] [--flat] [--numbers] [--no-axis] [--quiet]
//     a position of a record file drawn by the board widget: the last move,
//     or move MOVE of the main line (0: the empty board); shaded stones
//     unless --flat. The move shown is printed, each point as the board's
//     margins name it with the record's letters beside, "Q16 (QD)" (not with
//     --quiet: the build draws the sample record quietly); with --protocol
//     every message the board sends its page. Each move of the main line
//     that the board refuses (a taken point, a point off the board, a
//     handicap that does not fit) is named as qipu play names it, and the
//     tool then ends with status 1.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "base/streams.h"
#include "base/sysutils.h"
#include "goboard/record/qipu.h"
#include "guitool.h"
#include "platform/bitmap.h"
#include "recordpicture.h"
#include "recordproblems.h"
#include "replayproblems.h"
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
  if (const std::string warning = Utf8Warning(text, record); !warning.empty())
    std::fprintf(stderr, "boardpicture: warning: %s\n", warning.c_str());
  CheckRecordText(text);
  std::vector<std::string> messages;
  const auto picture = DrawRecordPosition(text, options, messages);
  picture->SaveToFile(output);
  TQipu moves;
  moves.LoadFromText(text);
  const TMainLineRefusals refusals = MainLineRefusals(moves);
  if (protocol) {
    for (const std::string& message : messages) std::printf("%s\n", TerminalText(message).c_str());
  } else if (!quiet) {
    std::printf("shows %s\n", TerminalText(ShownMove(text, options.Move, refusals.Moves)).c_str());
  }
  std::fflush(stdout);
  for (const std::string& refusal : refusals.Lines) std::fprintf(stderr, "%s\n", TerminalText(refusal).c_str());
  return refusals.Lines.empty() ? 0 : 1;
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

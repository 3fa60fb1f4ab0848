// qipu: a developer's tool for game records.
//   qipu tosgf RECORD -o FILE.sgf   export the main line as SGF
//   qipu moves RECORD               the main line, one move a line, each point
//                                   as the board's margins name it with the
//                                   record's letters beside: Q16 (QD)
//   qipu check RECORD               report the record's mistakes with their places
//                                   (also the moves the board leaves off, in
//                                   every line and variation), then read, write
//                                   and read back: does the record come back
//                                   the same?
//   qipu play RECORD|- [--size N] [--each]   moves on the rules engine
// Status 0 done, 1 for a record that cannot be read or has a mistake (named
// with its place), 2 for arguments the tool does not take.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/streams.h"
#include "check.h"
#include "goboard/record/qipu.h"
#include "play.h"
#include "recordlines.h"
#include "recordproblems.h"
#include "terminal_text.h"

namespace {

int Usage() {
  std::fputs(
      "usage: qipu tosgf RECORD -o FILE.sgf\n"
      "       qipu moves RECORD\n"
      "       qipu check RECORD      (mistakes with their places; does it write back the same?)\n"
      "       qipu play RECORD|- [--size N] [--each]\n",
      stderr);
  return 2;
}

int ToSgf(const std::vector<std::string>& args) {
  if (args.size() != 3 || args[1] != "-o") return Usage();
  TQipu record;
  LoadCheckedRecord(record, args[0]);
  // The export would write another size in its place.
  if (record.BoardSize < 1 || record.BoardSize > 52) {
    std::fprintf(stderr, "qipu: the record's board size %d is no SGF board size (1 to 52): nothing written\n",
                 record.BoardSize);
    return 1;
  }
  if (!record.SaveToFile(args[2], true)) {
    std::fputs("the main line is empty: nothing written\n", stderr);
    return 1;
  }
  return 0;
}

int Moves(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  TQipu record;
  LoadCheckedRecord(record, args[0]);
  for (int n = 1; n <= record.Count(); ++n) std::printf("%s\n", MoveName(record.StepAt(n), record.BoardSize).c_str());
  return 0;
}

int Check(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  const std::string text = ReadFileBytes(args[0]);
  if (const std::string warning = Utf8Warning(text, args[0]); !warning.empty())
    std::fprintf(stderr, "warning: %s\n", warning.c_str());
  const TCheckReport report = CheckRecord(text);
  for (const std::string& line : report.Lines()) std::printf("%s\n", TerminalText(line).c_str());
  return report.Passed() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "tosgf") return ToSgf(args);
    if (command == "moves") return Moves(args);
    if (command == "check") return Check(args);
    if (command == "play") return PlayCommand(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qipu: %s\n", TerminalMessage(e.what()).c_str());
    return 1;
  }
  return Usage();
}

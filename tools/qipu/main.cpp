// qipu: a developer's tool for game records.
//   qipu tosgf RECORD -o FILE.sgf   export the main line as SGF
//   qipu moves RECORD               the main line, one move a line
//   qipu check RECORD               read and write back; are the bytes the same?
//   qipu play RECORD|- [--size N] [--each]   moves on the rules engine
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/streams.h"
#include "goboard/record/qipu.h"
#include "play.h"
#include "terminal_text.h"

namespace {

int Usage() {
  std::fputs(
      "usage: qipu tosgf RECORD -o FILE.sgf\n"
      "       qipu moves RECORD\n"
      "       qipu check RECORD\n"
      "       qipu play RECORD|- [--size N] [--each]\n",
      stderr);
  return 2;
}

int ToSgf(const std::vector<std::string>& args) {
  if (args.size() != 3 || args[1] != "-o") return Usage();
  TQipu record;
  record.LoadFromFile(args[0]);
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
  record.LoadFromFile(args[0]);
  for (int n = 1; n <= record.Count(); ++n) std::printf("%s\n", record.StepAt(n).StepName().c_str());
  return 0;
}

int Check(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  const std::string original = ReadFileBytes(args[0]);
  TQipu record;
  record.LoadFromText(original);
  const std::string written = record.FileText();
  if (written == original) {
    std::puts("identical");
    return 0;
  }
  std::size_t at = 0;
  while (at < written.size() && at < original.size() && written[at] == original[at]) ++at;
  std::printf("different from byte %zu (read %zu bytes, wrote %zu)\n", at, original.size(), written.size());
  return 1;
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
    return 2;
  }
  return Usage();
}

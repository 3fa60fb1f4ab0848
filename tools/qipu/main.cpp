// qipu: a developer's tool for game records.
//   qipu tosgf RECORD -o FILE.sgf   export the main line as SGF
//   qipu moves RECORD               the main line, one move a line
//   qipu check RECORD               report the record's mistakes with their places,
//                                   then read, write and read back: does the
//                                   record come back the same?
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
  for (int n = 1; n <= record.Count(); ++n) std::printf("%s\n", record.StepAt(n).StepName().c_str());
  return 0;
}

// The line breaks inside a record's move text carry nothing: the reader
// joins its lines, and the writer cuts them into pieces of 64 bytes.
std::string ReadAs(const std::string& text) {
  const TQipuFileParts parts = SplitQipuFile(text);
  std::string out;
  for (const std::string& line : parts.HeaderLines) out += line + "\n";
  out += parts.MainText + "\n<M " + parts.SolutionText;
  for (const std::string& ref : parts.RefTexts) out += "\n<R " + ref;
  return out;
}

std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at;
}

int Check(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  const std::string original = ReadFileBytes(args[0]);
  const std::vector<std::string> problems = RecordProblems(original);
  for (const std::string& problem : problems) std::printf("%s\n", TerminalText(problem).c_str());
  if (!problems.empty()) return 1;
  TQipu record;
  record.LoadFromText(original);
  const std::string written = record.FileText();
  TQipu again;
  again.LoadFromText(written);
  const std::string rewritten = again.FileText();
  if (rewritten != written) {
    std::printf("the written record does not read back the same: different from byte %zu\n",
                FirstDifference(written, rewritten));
    return 1;
  }
  const std::string read = ReadAs(original), back = ReadAs(written);
  if (read != back) {
    const std::size_t at = FirstDifference(read, back);
    std::printf("written back, the record differs from the file's at \"%s\"\n",
                TerminalText(read.substr(at, 24)).c_str());
    return 1;
  }
  std::puts("reads and writes back the same");
  return 0;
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

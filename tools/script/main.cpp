// Runs a script file with a console host, for trying scripts by hand.
//
//   script run FILE [--answer TEXT] [--points]
//       adds the file's routines, compiles them and runs the rest of the
//       text as a run block
//   script call FILE NAME [ARGS] [--answer TEXT] [--points]
//       adds the file's routines, compiles them and calls NAME with the
//       argument text ARGS (values each followed by ",")
//
// The host prints every call that the script does not define as
// "CALL NAME(args)" and answers it with --answer (default "Nothing"),
// prints assignments to names it does not define as "SET name := value",
// and prints message boxes as "MESSAGE text". --points prints the compiled
// points of every block first. The file is GBK text; output is UTF-8.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/streams.h"
#include "platform/dialogs.h"
#include "script/program_body.h"
#include "script/script.h"

namespace {

void Print(const std::string& gbkText) { std::printf("%s\n", gbk::toUtf8(gbkText).c_str()); }

class ConsoleHostDialogs : public DialogService {
public:
  int MessageBox(std::string_view text, std::string_view, unsigned) override {
    Print("MESSAGE " + std::string(text));
    return IDOK;
  }
};

struct Options {
  std::string command, file, name, args;
  std::string answer = "Nothing";
  bool points = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--points") {
      options.points = true;
    } else if (arg == "--answer" && i + 1 < argc) {
      options.answer = gbk::fromUtf8(argv[++i]);
    } else {
      positional.push_back(gbk::fromUtf8(arg));
    }
  }
  if (positional.size() < 2) return false;
  options.command = positional[0];
  options.file = positional[1];
  if (options.command == "run") return positional.size() == 2;
  if (options.command != "call" || positional.size() < 3 || positional.size() > 4) return false;
  options.name = positional[2];
  if (positional.size() == 4) options.args = positional[3];
  return true;
}

void PrintPoints(const std::string& title, const std::vector<ExecPoint>& points) {
  Print("== " + title);
  std::printf("%s", gbk::toUtf8(DumpPoints(points)).c_str());
}

// The run block compiled the way the program compiles it.
std::vector<ExecPoint> RunBlockPoints(TProgramBody& program, const std::string& text) {
  TScript block;
  block.SetIsVar([&](const std::string& n) { return program.IsVarHandler(n); });
  block.SetIsFunction([&](const std::string& w) { return program.IsFunctionHandler(w); });
  block.LoadText(text);
  block.Compile();
  return block.Points();
}

int Run(const Options& options) {
  std::string text = ReadFileBytes(gbk::toUtf8(options.file));
  TProgramBody program;
  program.SetOutFunctionCall([&](const std::string& name, const std::string& args) {
    Print("CALL " + name + "(" + args + ")");
    return options.answer;
  });
  program.SetSetValue([](const std::string& name, std::string& value) { Print("SET " + name + " := " + value); });
  program.ExtractRoutines(text);
  program.Compile();
  if (options.points) {
    for (int i = 0; i < program.RoutineCount(); ++i)
      PrintPoints(program.Routine(i).RoutineName(), program.Routine(i).Points());
    if (options.command == "run") PrintPoints("run block", RunBlockPoints(program, text));
  }
  if (options.command == "run") {
    program.RunText(text);
  } else {
    Print("RESULT " + program.CallRoutine(options.name, options.args));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: script run FILE [--answer TEXT] [--points]\n"
                 "       script call FILE NAME [ARGS] [--answer TEXT] [--points]\n");
    return 2;
  }
  ConsoleHostDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ERROR: %s\n", gbk::toUtf8(e.what()).c_str());
    return 1;
  }
}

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
//
// What the language passes over in silence is reported as an error on
// standard error, and the tool then ends with status 1: a compile that
// stopped at a word it could not place, an IF or loop left without a jump
// target (the run ends there), a name that nothing declares, and a script
// error (an endless loop stopped by the step budget among them).
//
// The step budget is the reader's: the points one run or call may execute
// before it is stopped. The setting script.step_budget in the settings
// file (GOREADER_SETTINGS, else $XDG_CONFIG_HOME/goreader/settings.ini or
// ~/.config/goreader/settings.ini) raises or lowers it; 0 lifts it.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/streams.h"
#include "platform/dialogs.h"
#include "script/programbody.h"
#include "script/script.h"

namespace {

void Print(const std::string& gbkText) { std::printf("%s\n", gbk::toUtf8(gbkText).c_str()); }

// Problems the language passes over, printed at once; any of them makes the
// tool fail.
class Problems {
public:
  void Report(const std::string& gbkText) {
    std::fflush(stdout);
    std::fprintf(stderr, "ERROR: %s\n", gbk::toUtf8(gbkText).c_str());
    any_ = true;
  }
  bool Any() const { return any_; }

private:
  bool any_ = false;
};

int LineOf(const std::string& text, std::size_t position) {
  return 1 + static_cast<int>(std::count(
                 text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(position, text.size())), '\n'));
}

// A compile that stopped short, and jumps left without a target.
void CheckBlock(const std::string& title, const TScript& block, Problems& problems) {
  if (block.CompileStoppedAt() != std::string::npos)
    problems.Report(title + ": the compiler stopped at \"" + block.CompileStopWord() + "\" (line " +
                    std::to_string(LineOf(block.GetText(), block.CompileStoppedAt())) +
                    "), which is no statement, keyword or declared name; what follows does not run");
  const std::vector<ExecPoint>& points = block.Points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ExecPoint& p = points[i];
    const bool unset = (p.kind == pointConditional && (p.target1 == 0 || p.target2 == 0)) ||
                       (p.kind == pointLoopTest && (p.target1 == 0) != (p.target2 == 0));
    if (unset)
      problems.Report(title + ": point " + std::to_string(i + 1) + " (" + p.text1 +
                      ") has no jump target, so the run ends there: an IF or loop is not closed");
  }
}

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
std::unique_ptr<TScript> RunBlock(TProgramBody& program, const std::string& text) {
  auto block = std::make_unique<TScript>();
  block->SetIsVar([&](const std::string& n) { return program.IsVarHandler(n); });
  block->SetIsFunction([&](const std::string& w) { return program.IsFunctionHandler(w); });
  block->LoadText(text);
  block->Compile();
  return block;
}

int Run(const Options& options) {
  std::string text = ReadFileBytes(gbk::toUtf8(options.file));
  Problems problems;
  std::set<std::string> unknownNames;
  TProgramBody program;
  program.SetOutFunctionCall([&](const std::string& name, const std::string& args) {
    Print("CALL " + name + "(" + args + ")");
    return options.answer;
  });
  program.SetSetValue([](const std::string& name, std::string& value) { Print("SET " + name + " := " + value); });
  // The console host knows no names: a name that reaches it is declared
  // nowhere, and its value is empty.
  program.SetGetValue([&](const std::string& name, std::string&, std::uint8_t&) {
    if (unknownNames.insert(name).second) problems.Report("\"" + name + "\" is not declared; its value is empty");
  });
  program.ExtractRoutines(text);
  program.Compile();
  const bool run = options.command == "run";
  std::unique_ptr<TScript> runBlock;
  if (run) runBlock = RunBlock(program, text);
  if (options.points) {
    for (int i = 0; i < program.RoutineCount(); ++i)
      PrintPoints(program.Routine(i).RoutineName(), program.Routine(i).Points());
    if (run) PrintPoints("run block", runBlock->Points());
  }
  for (int i = 0; i < program.RoutineCount(); ++i)
    CheckBlock(program.Routine(i).RoutineName(), program.Routine(i), problems);
  if (run) CheckBlock("run block", *runBlock, problems);
  try {
    if (run) program.RunText(text);
    else Print("RESULT " + program.CallRoutine(options.name, options.args));
  } catch (const std::exception& e) {
    problems.Report(e.what());
  }
  return problems.Any() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: script run FILE [--answer TEXT] [--points]\n"
                 "       script call FILE NAME [ARGS] [--answer TEXT] [--points]\n"
                 "A run or call may execute %d points (the reader's step budget); a script that\n"
                 "needs more stops with an error. To raise the budget, put a line\n"
                 "  %s = N\n"
                 "(0 for no limit) in the settings file named by GOREADER_SETTINGS, else in\n"
                 "$XDG_CONFIG_HOME/goreader/settings.ini or ~/.config/goreader/settings.ini.\n",
                 TProgramBody::kDefaultStepBudget, TProgramBody::kStepBudgetSetting);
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

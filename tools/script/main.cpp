// Runs a script file with a console host, for trying scripts by hand.
//
//   script run FILE [--answer TEXT] [--points]
//       adds the file's routines, compiles them and runs the rest of the
//       text as a run block
//   script call FILE NAME [ARGS] [--answer TEXT] [--points]
//       adds the file's routines, compiles them and calls NAME with the
//       argument text ARGS (values each followed by ",")
//
// A file that begins with UNIT is a self-drawn control's unit: it is
// loaded as the control loads it (interface variables declared, routines
// added, then init called); run stops there, call then calls NAME. The
// control's own values (WIDTH, PEN_COLOR, ...) read as empty.
//
// A file that holds "<SCRIPT" is a page: its script blocks are taken as the
// reader takes them (the page's lines joined, the page laid out, each
// block in order: a VAR block declares the page's globals, a routine block
// adds its routine, a block with BEGIN and END; is a run block); run runs
// its run blocks, call runs them and then calls NAME.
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
// target (the run ends there), a name that nothing declares, a call of a
// name that is no routine of the script and no verb of its host (the
// page's commands, or a control's verbs for a unit), and a script error
// (an endless loop stopped by the step budget among them).
//
// The step budget is the reader's: the points one run or call may execute
// before it is stopped. The setting script.step_budget in the settings
// file (GOREADER_SETTINGS, else $XDG_CONFIG_HOME/goreader/settings.ini or
// ~/.config/goreader/settings.ini) raises or lowers it; 0 lifts it.
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "guitool.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "pagesource.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "script/parameterlist.h"
#include "script/programbody.h"
#include "script/script.h"
#include "script/unitcontent.h"
#include "script/values/scripttext.h"
#include "scriptfile.h"
#include "terminal_text.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/scripting/scripthost.h"

namespace {

void Print(const std::string& gbkText) { std::printf("%s\n", gbk::toUtf8(gbkText).c_str()); }

void Warn(const std::string& gbkText) {
  std::fflush(stdout);
  std::fprintf(stderr, "WARNING: %s\n", gbk::toUtf8(gbkText).c_str());
}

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

// A unit begins with the word UNIT.
bool IsUnit(const std::string& text) {
  const std::string_view start = TrimView(text);
  return start.size() > 5 && gbk::equalsNoCase(start.substr(0, 4), "UNIT") &&
         static_cast<unsigned char>(start[4]) <= ' ';
}

bool IsControlValue(const std::string& name) {
  const std::string upper = gbk::upper(name);
  return std::find(std::begin(kControlValueNames), std::end(kControlValueNames), upper) != std::end(kControlValueNames);
}

bool Defines(const TProgramBody& program, const std::string& upperName) {
  for (int i = 0; i < program.RoutineCount(); ++i)
    if (gbk::upper(program.Routine(i).RoutineName()) == upperName) return true;
  return false;
}

// A block of the file with what the messages about it need.
struct Block {
  std::string title;
  const TScript& script;
  const std::string* routineText;  // null for the run block
};

// What the compile of a block passed over: a word it could not place, an
// IF or loop left without a jump target, a BEGIN left open.
void CheckBlock(const Block& block, const ScriptFile& file, Problems& problems) {
  const TScript& script = block.script;
  auto line = [&](std::size_t at) { return std::to_string(file.Line(block.routineText, at)); };
  const bool stopped = script.CompileStoppedAt() != std::string::npos;
  const bool open = !stopped && script.CompileLeftBlockOpen();
  const std::string stopWord = gbk::upper(script.CompileStopWord());
  if (stopped && (stopWord == "PROCEDURE" || stopWord == "FUNCTION"))
    problems.Report(block.title + ": a BEGIN has no END before the routine on line " + line(script.CompileStoppedAt()) +
                    ", which this one takes in");
  else if (stopped)
    problems.Report(block.title + ": the compiler stopped at \"" + script.CompileStopWord() + "\" (line " +
                    line(script.CompileStoppedAt()) +
                    "), which is no statement, keyword or declared name; what follows does not run");
  const std::vector<ExecPoint>& points = script.Points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ExecPoint& p = points[i];
    const bool unset = (p.kind == pointConditional && (p.target1 == 0 || p.target2 == 0)) ||
                       (p.kind == pointLoopTest && (p.target1 == 0) != (p.target2 == 0));
    if (!unset) continue;
    const std::string at = block.title + ": line " + line(script.PointSource(i)) + ": ";
    if (p.text1.empty() && p.kind == pointConditional) problems.Report(at + "IF without THEN");
    else if (p.text1.empty()) problems.Report(at + "WHILE without DO");
    // A stop or a missing END leaves the IFs and loops before it open.
    else if (!stopped && !open)
      problems.Report(at + "the IF or loop \"" + p.text1 + "\" is not closed, so the run ends there");
  }
  if (open)
    problems.Report(block.title + ": a BEGIN has no END, so what follows it up to line " +
                    std::to_string(file.LastLine(block.routineText)) + " runs inside it");
}

// Calls of the program's routines whose argument count differs from the
// routine's parameter count: the language binds what there is and passes
// over the rest without a word.
void CheckCalls(const Block& block, const TProgramBody& program, const ScriptFile& file) {
  const std::vector<ExecPoint>& points = block.script.Points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].kind != pointStatement) continue;
    std::string text = points[i].text1;
    const std::size_t open = script::FindOutsideQuotes(text, '(');
    const std::string name = gbk::upper(Trim(text.substr(0, open)));
    for (int r = 0; r < program.RoutineCount(); ++r) {
      const TScript& routine = program.Routine(r);
      if (gbk::upper(routine.RoutineName()) != name) continue;
      std::string args = open == std::string::npos ? "" : text.substr(open + 1);
      if (!args.empty() && args.back() == ')') args.pop_back();
      std::size_t given = 0;
      while (!Trim(args).empty()) {
        CutOutsideQuotes(args, ',');
        ++given;
      }
      const std::size_t wanted = ReadParameters(routine.ParameterText()).size();
      if (given != wanted)
        Warn(block.title + ": line " + std::to_string(file.Line(block.routineText, block.script.PointSource(i))) +
             ": " + routine.RoutineName() + " takes " + std::to_string(wanted) + " argument(s), the call gives " +
             std::to_string(given));
      break;
    }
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

// Whether the host answers a call of that name, as the program hands it
// over: a control its verbs, any other script the page's commands.
bool HostVerb(const std::string& name, bool unit) { return unit ? IsControlVerbName(name) : IsPageCommandName(name); }

std::string NoVerb(const std::string& name, bool unit) {
  return "no verb \"" + name + "\" exists: it is no routine of the script and no " +
         (unit ? "verb of the control" : "command of the page") + ", so the call does nothing";
}

// The calls of a block whose names nothing answers: not the language's own
// statements, no routine of the program, no verb of the host.
void CheckVerbs(const Block& block, const TProgramBody& program, const ScriptFile& file, bool unit,
                std::set<std::string>& named, Problems& problems) {
  const std::vector<ExecPoint>& points = block.script.Points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].kind != pointStatement) continue;
    std::string text = Trim(points[i].text1);
    // An indirection names its routine only when it runs.
    if (text.empty() || text[0] == '@' || gbk::upper(text) == "EXIT") continue;
    const bool call = script::FindOutsideQuotes(text, '(') != std::string::npos;
    // A call with arguments goes out upper-cased, a bare word as written.
    const std::string name = call ? gbk::upper(Trim(CutOutsideQuotes(text, '('))) : text;
    if ((call && TScript::IsBuiltInStatement(name)) || Defines(program, gbk::upper(name)) || HostVerb(name, unit))
      continue;
    if (named.insert(name).second)
      problems.Report(block.title + ": line " +
                      std::to_string(file.Line(block.routineText, block.script.PointSource(i))) + ": " +
                      NoVerb(name, unit));
  }
}

// The script blocks of a page in the order the reader meets them, laid out
// as the reader lays the page out.
std::vector<std::string> PageScriptBlocks(const std::string& markup) {
  TBitmap measure(1, 1);
  TLinePropertyList lines;
  TSimpleCellItem flow;
  SetUpPageFlow(flow, lines, measure.Canvas(), 800);
  std::vector<std::string> blocks;
  flow.OnPageBlock = [&](std::string& block) {
    if (block.starts_with("STYLE ") || block.starts_with("&&&@@@")) return;
    blocks.push_back(std::exchange(block, std::string()));
  };
  try {
    flow.ParseMarkup(markup);
  } catch (const EConvertError& e) {
    Warn("the page ends early, and the reader takes no script block after: " + std::string(e.what()));
  }
  return blocks;
}

bool IsPage(const std::string& text) { return gbk::findNoCase(text, "<SCRIPT") != std::string::npos; }

int Run(const Options& options, int& argc, char** argv) {
  std::string text = ReadFileBytes(gbk::toUtf8(options.file));
  if (const std::string warning = Utf8Warning(text, gbk::toUtf8(options.file)); !warning.empty())
    std::fprintf(stderr, "WARNING: %s\n", warning.c_str());
  Problems problems;
  std::set<std::string> unknownNames, unknownVerbs;
  // A control's unit: the control gives its code values of its own, and
  // answers calls with its verbs.
  const bool unit = IsUnit(text);
  const bool page = !unit && IsPage(text);
  std::unique_ptr<QGuiApplication> app;
  if (page) {
    // The page is laid out to find its script blocks.
    PrepareGuiTool();
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  ScriptHost host;
  TProgramBody& program = host.Program();
  host.SetHooks({
      .OutFunctionCall =
          [&](const std::string& name, const std::string& args) {
            Print("CALL " + name + "(" + args + ")");
            if (!HostVerb(name, unit) && unknownVerbs.insert(name).second) problems.Report(NoVerb(name, unit));
            return options.answer;
          },
      // The console host knows no other names: a name that reaches it is
      // declared nowhere, and its value is empty.
      .GetValue =
          [&](const std::string& name, std::string&, std::uint8_t&) {
            if (unit && IsControlValue(name)) return;
            if (unknownNames.insert(name).second)
              problems.Report("\"" + name + "\" is not declared; its value is empty");
          },
      .SetValue = [](const std::string& name, std::string& value) { Print("SET " + name + " := " + value); },
      .LoadStream = {},
      .WritesShelf = {},
  });
  std::string whole = text;
  std::vector<std::pair<std::size_t, int>> lineStarts = ScriptFile::LineStarts(whole);
  // The run blocks: the rest of a script file once its routines are cut
  // out, or a page's run blocks.
  std::vector<std::string> runTexts;
  if (unit) {
    // Loaded as a control loads it: the lines joined, the interface
    // variables declared, the routines added; it has no run block.
    TStringList lines;
    lines.SetText(whole);
    lineStarts.clear();
    whole = TUnitContent::JoinLines(lines, &lineStarts);
    for (auto& start : lineStarts) ++start.second;
    TUnitContent content;
    content.Parse(whole);
    LoadUnitInto(content, program, [&](std::string& routine) { program.ExtractRoutines(routine); });
    text.clear();
  } else if (page) {
    whole = PageMarkup(text);
    lineStarts = MarkupLineStarts(text);
    for (const std::string& block : PageScriptBlocks(whole))
      if (host.TakePageBlock(block) == ScriptHost::PageBlockKind::Run) runTexts.push_back(block);
    text.clear();
  } else {
    program.ExtractRoutines(text);
    if (options.command == "run") runTexts.push_back(text);
  }
  program.Compile();
  std::vector<std::unique_ptr<TScript>> runBlocks;
  for (const std::string& runText : runTexts) runBlocks.push_back(RunBlock(program, runText));
  if (options.points) {
    for (int i = 0; i < program.RoutineCount(); ++i)
      PrintPoints(program.Routine(i).RoutineName(), program.Routine(i).Points());
    for (const auto& runBlock : runBlocks) PrintPoints("run block", runBlock->Points());
  }
  std::vector<std::string> routineTexts;
  std::vector<Block> blocks;
  for (int i = 0; i < program.RoutineCount(); ++i) routineTexts.push_back(program.Routine(i).GetText());
  // A page's run blocks are found in the page as its routines are.
  if (page) routineTexts.insert(routineTexts.end(), runTexts.begin(), runTexts.end());
  for (int i = 0; i < program.RoutineCount(); ++i)
    blocks.push_back(
        {program.Routine(i).RoutineName(), program.Routine(i), &routineTexts[static_cast<std::size_t>(i)]});
  for (std::size_t i = 0; i < runBlocks.size(); ++i)
    blocks.push_back({"run block", *runBlocks[i],
                      page ? &routineTexts[static_cast<std::size_t>(program.RoutineCount()) + i] : nullptr});
  const ScriptFile file(whole, lineStarts, text, routineTexts);
  for (const Block& block : blocks) {
    CheckBlock(block, file, problems);
    CheckCalls(block, program, file);
    CheckVerbs(block, program, file, unit, unknownVerbs, problems);
  }
  // The run block that runs: a failure with no routine's name is its.
  const Block* running = nullptr;
  try {
    // A control calls its unit's init once the unit is loaded.
    if (unit && Defines(program, "INIT")) program.CallRoutine("init", "");
    // A page runs its run blocks as it is laid out, before any call.
    for (std::size_t i = 0; i < runTexts.size(); ++i) {
      running = &blocks[static_cast<std::size_t>(program.RoutineCount()) + i];
      program.RunText(runTexts[i]);
    }
    running = nullptr;
    if (options.command == "call") Print("RESULT " + program.CallRoutine(options.name, options.args));
  } catch (const std::exception& e) {
    std::string place;
    const Block* failed = running;
    for (std::size_t i = 0; i < static_cast<std::size_t>(program.RoutineCount()); ++i)
      if (gbk::upper(blocks[i].title) == gbk::upper(program.FailedRoutine())) failed = &blocks[i];
    if (failed && program.FailedPoint() >= 0) {
      const auto point = static_cast<std::size_t>(program.FailedPoint());
      place = " (" + failed->title + ", line " +
              std::to_string(file.Line(failed->routineText, failed->script.PointSource(point))) + ")";
    }
    problems.Report(e.what() + place);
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
                 "A FILE that begins with UNIT is a self-drawn control's unit, loaded as the control\n"
                 "loads it (then init is called); the control's own values read as empty.\n"
                 "A run or call may execute %d points (the reader's step budget); a script that\n"
                 "needs more stops with an error. To raise the budget, put a line\n"
                 "  %s = N\n"
                 "(0 for no limit) in the settings file named by GOREADER_SETTINGS, else in\n"
                 "$XDG_CONFIG_HOME/goreader/settings.ini or ~/.config/goreader/settings.ini.\n",
                 static_cast<int>(limits::kWorkSteps), limits::kWorkStepsSetting);
    return 2;
  }
  ConsoleHostDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  try {
    return Run(options, argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ERROR: %s\n", gbk::toUtf8(e.what()).c_str());
    return 1;
  }
}

// Runs a script file with a console host, for trying scripts by hand.
//
//   script run FILE [--answer TEXT] [--points]
//       adds the file's routines, compiles them and runs the rest of the
//       text as a run block
//   script call FILE NAME [ARGS] [--answer TEXT] [--points]
//       adds the file's routines, compiles them and calls NAME with the
//       argument text ARGS: the values separated by commas, as a statement
//       hands them to a routine ("1,0,5,5"; a text in double quotes)
//
// A file that begins with UNIT is a self-drawn control's unit: it is
// loaded as the control loads it (interface variables declared, routines
// added, then init called); run stops there, call then calls NAME. The
// control's own values (WIDTH, PEN_COLOR, ...) are those of a new control.
//
// A file that holds "<SCRIPT" or begins with a tag is a page: it is laid out as the reader lays
// it out, and its script blocks are taken where the reader meets them (the
// page's lines joined: a VAR block declares the page's globals, a routine
// block adds its routine, a block with BEGIN and END; runs at once); run
// stops there, call then calls NAME.
//
// What a script reads (LOADFROMFILE) or plays by name is looked up in the
// file's folder, which stands for its book.
//
// Scripts run in the sandbox of the author's tools (scriptcheck.h): the
// host prints every call of one of its verbs as "CALL NAME(args)" and
// answers it with --answer (default "Nothing"), prints assignments to names
// it does not define as "SET name := value", and prints message boxes as
// "MESSAGE text". --points prints the compiled points of every block
// first. The file is GBK text; output is UTF-8.
//
// What the language passes over in silence is reported with its file line
// on standard error, and the tool then ends with status 1 (scriptcheck.h
// lists it).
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
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "guitool.h"
#include "pagecheck.h"
#include "pagesource.h"
#include "script/programbody.h"
#include "script/values/scripttext.h"
#include "scriptcheck.h"
#include "scriptfile.h"
#include "terminal_text.h"

namespace {

void Print(const std::string& gbkText) { std::printf("%s\n", gbk::toUtf8(gbkText).c_str()); }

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

// A page holds a script block or begins with a tag.
bool IsPage(const std::string& text) {
  return gbk::findNoCase(text, "<SCRIPT") != std::string::npos || TrimView(text).starts_with('<');
}

void PrintProblems(std::vector<LineProblem> problems) {
  std::stable_sort(problems.begin(), problems.end(),
                   [](const LineProblem& a, const LineProblem& b) { return a.Line < b.Line; });
  std::fflush(stdout);
  for (const LineProblem& problem : problems)
    std::fprintf(stderr, "%s: %s%s\n", problem.Warning ? "WARNING" : "ERROR",
                 problem.Line > 0 ? ("line " + std::to_string(problem.Line) + ": ").c_str() : "",
                 TerminalText(problem.Text).c_str());
}

int Run(const Options& options, int& argc, char** argv) {
  const std::string path = gbk::toUtf8(options.file);
  const std::string text = ReadFileBytes(path);
  if (const std::string warning = Utf8Warning(text, path); !warning.empty())
    std::fprintf(stderr, "WARNING: %s\n", warning.c_str());
  // The file's folder stands for its book, for a unit and a script as for
  // a page: what the script reads or plays by name is looked up there.
  std::unique_ptr<PageSource> source = OpenMarkupFile(path);
  const ScriptConsole console{
      .Verb =
          [&](const std::string& name, const std::string& args) {
            Print("CALL " + name + "(" + args + ")");
            return options.answer;
          },
      .Assigned = [](const std::string& name, const std::string& value) { Print("SET " + name + " := " + value); },
      .Message = [](const std::string& message) { Print("MESSAGE " + message); },
      .ReadMember = [&source](const std::string& name,
                              std::string& bytes) { return source->ReadBookMember(name, bytes); },
      .ReadSound = [&source](const std::string& name, std::string& bytes) { return source->ReadResource(name, bytes); },
      .BookVersion = source->BookVersion(),
  };
  std::unique_ptr<ScriptCheck> script;
  std::unique_ptr<PageCheck> page;
  std::unique_ptr<QGuiApplication> app;
  if (ScriptCheck::IsUnit(text)) {
    auto [joined, starts] = ScriptCheck::UnitText(text);
    script = std::make_unique<ScriptCheck>(ScriptKind::Unit, std::move(joined), std::move(starts), console);
    if (script->LoadUnit(0, 0, "", text.size())) script->CheckBlocks();
  } else if (IsPage(text)) {
    // The page is laid out to find its script blocks where the reader
    // finds them.
    PrepareGuiTool();
    app = std::make_unique<QGuiApplication>(argc, argv);
    page = std::make_unique<PageCheck>(text, *source, 800, nullptr, console);
  } else {
    script = std::make_unique<ScriptCheck>(ScriptKind::Script, text, ScriptFile::LineStarts(text), console);
    script->LoadScript(options.command == "run");
    script->CheckBlocks();
  }
  ScriptCheck& check = page ? page->Scripts() : *script;
  if (options.points)
    for (const auto& [title, points] : check.DumpedBlocks()) {
      Print("== " + title);
      std::printf("%s", gbk::toUtf8(points).c_str());
    }
  std::vector<LineProblem> problems = check.Problems();
  bool failed = check.HasErrors();
  if (options.command == "call") {
    std::size_t given = 0;
    for (QuoteCutter cut(options.args, ','); !cut.Done(); cut.Next()) ++given;
    if (const std::optional<std::size_t> wanted = check.ParameterCount(options.name); wanted && *wanted != given) {
      problems.push_back({0, options.name + " takes " + std::to_string(*wanted) + " argument(s), and \"" +
                                 options.args + "\" gives " + std::to_string(given)});
      failed = true;
    }
    const std::size_t before = check.Problems().size();
    if (std::optional<std::string> result = check.Call(options.name, options.args)) Print("RESULT " + *result);
    problems.insert(problems.end(), check.Problems().begin() + static_cast<std::ptrdiff_t>(before),
                    check.Problems().end());
    failed = failed || check.HasErrors();
  }
  PrintProblems(problems);
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: script run FILE [--answer TEXT] [--points]\n"
                 "       script call FILE NAME [ARGS] [--answer TEXT] [--points]\n"
                 "ARGS are the values of the call in one word, separated by commas, texts in double\n"
                 "quotes: script call FILE Move 1,0,5,5   script call FILE Say '\"hello\",2'\n"
                 "A FILE that begins with UNIT is a self-drawn control's unit, loaded as the control\n"
                 "loads it (then init is called); a FILE that holds <SCRIPT or begins with a tag is a\n"
                 "page, whose script blocks are taken as the reader takes them.\n"
                 "A run or call may execute %d points (the reader's step budget); a script that\n"
                 "needs more stops with an error. To raise the budget, put a line\n"
                 "  %s = N\n"
                 "(0 for no limit) in the settings file named by GOREADER_SETTINGS, else in\n"
                 "$XDG_CONFIG_HOME/goreader/settings.ini or ~/.config/goreader/settings.ini.\n",
                 static_cast<int>(limits::kWorkSteps), limits::kWorkStepsSetting);
    return 2;
  }
  try {
    return Run(options, argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ERROR: %s\n", gbk::toUtf8(e.what()).c_str());
    return 1;
  }
}

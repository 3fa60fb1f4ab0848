#pragma once
// Runs one script text on the reference engine and on the fast engine with
// the same recording host, and writes down everything that can be seen of
// the run: host calls with their arguments and answers, value and
// assignment hook calls, message boxes, results of routine calls, errors,
// and the globals at the end.
#include <exception>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/random.h"
#include "platform/dialogs.h"
#include "script/programbody.h"
#include "script/script.h"
#include "script/stepbudget.h"
#include "script/values/builtins.h"
#include "script/values/scripthooks.h"
#include "script/values/vars.h"

namespace engine_comparison {

// Message boxes become trace lines; the first button answers.
class TracingDialogs : public DialogService {
public:
  std::vector<std::string>* trace = nullptr;
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    trace->push_back("box " + std::string(text) + "|" + std::string(caption) + "|" + std::to_string(flags));
    return FirstButtonAnswer(flags);
  }
};

// The host's answers to calls: some of them are values that change how a
// token text is cut (a minus, a semicolon, quotes, an operator).
inline std::string HostAnswer(const std::string& name, const std::string& args) {
  static const char* answers[] = {"3-1", "\"a\"b\"", "-5", "1;2", "+", "\"x,y\"", "TRUE", "1E-6", "", "7", "\"q\""};
  std::size_t h = name.size() * 31 + args.size();
  for (char c : name) h = h * 131 + static_cast<unsigned char>(c);
  return answers[h % (sizeof answers / sizeof answers[0])];
}

struct Run {
  std::vector<std::string> trace;
};

inline void Declare(TProgramBody& program) {
  for (const char* name : {"a", "b", "c", "i", "k"}) program.DeclareVar(name, kindInteger);
  program.DeclareVar("r", kindReal);
  program.DeclareVar("s", kindString);
  program.DeclareVar("t", kindString);
  program.DeclareVar("w", kindString);
  program.DeclareVar("x", kindBoolean);
  program.DeclareVar("IA[5]", kindIntegerArray);
  program.DeclareVar("RA[3,2]", kindRealArray);
  program.DeclareVar("SA[4]", kindStringArray);
  program.DeclareVar("G\xCA\xFD[3]", kindStringArray);
  // Names that differ only in case (the first declared answers both), and
  // one with a double-byte character.
  program.DeclareVar("Total", kindInteger);
  program.DeclareVar("total", kindString);
  program.DeclareVar("g\xC3\xFB", kindInteger);
  program.SetVar("a", "2");
  program.SetVar("b", "-3");
  program.SetVar("s", "\"ab\xD6\xD0,c;d\"");
  program.SetVar("t", "\"S\"");
  program.SetVar("SA[1]", "\"one\"");
  program.SetVar("IA[2]", "7");
  program.SetVar("G\xCA\xFD[2]", "\"\xCA\xFD\"");
  program.SetVar("g\xC3\xFB", "-12");
}

inline void Dump(TProgramBody& program, std::vector<std::string>& trace) {
  TVars& globals = program.Globals();
  std::string name;
  for (int i = 0; globals.GetEntry(i, name) >= 0; ++i) {
    std::string value;
    int kind = globals.GetValue(name, value);
    std::string line = "global " + name + "=" + value + "/" + std::to_string(kind);
    for (int e = 0; e < 6; ++e) {
      std::string element;
      if (globals.ArrayX(name) >= 0 &&
          globals.GetValue(name + "[" + std::to_string(e % 3) + "," + std::to_string(e / 3) + "]", element) !=
              kindUnknown)
        line += " " + element;
    }
    trace.push_back(line);
  }
}

// Who hosts the program: a host with every hook, recording each call, or
// none (names nobody declares stay unknown, assignments reach only the
// globals, calls of unknown routines give "Nothing").
enum class Host { Recording, None };

// One engine's run of a text: routines extracted and compiled, the rest run
// `repeat` times (later runs meet what the first one left in caches), then
// every routine called; last, the steps that all of it spent, the work on
// long texts included.
inline Run RunText(ScriptEngine engine, const std::string& source, int repeat, std::int64_t stepLimit,
                   Host host = Host::Recording) {
  Run run;
  ScriptWorkScope work(std::numeric_limits<std::int64_t>::max() / 2);
  TracingDialogs dialogs;
  dialogs.trace = &run.trace;
  ScopedService<DialogService> guard(dialogs);
  BuiltInRandom() = TRandom(12345);
  TProgramBody program(engine);
  program.SetStepLimit(stepLimit);
  if (host == Host::Recording) {
    program.SetOutFunctionCall([&run](const std::string& name, const std::string& args) {
      std::string answer = HostAnswer(name, args);
      run.trace.push_back("call " + name + "(" + args + ") -> " + answer);
      return answer;
    });
    program.SetGetValue([&run](const std::string& name, std::string& value, std::uint8_t& kind) {
      run.trace.push_back("get " + name);
      if (name == "Host.Value") {
        value = "\"h;v\"";
        kind = kindString;
      } else if (name == "Host.Count") {
        value = "-4";
        kind = kindInteger;
      }
    });
    program.SetSetValue([&run](const std::string& name, std::string& value) {
      run.trace.push_back("set " + name + " := " + value);
      if (name == "k") value = "99";
    });
  }
  auto attempt = [&](const auto& work) {
    try {
      work();
    } catch (const std::exception& e) {
      run.trace.push_back(std::string("error ") + typeid(e).name() + " " + e.what());
    }
  };
  attempt([&] { Declare(program); });
  std::string text = source;
  attempt([&] {
    program.ExtractRoutines(text);
    program.Compile();
  });
  for (int n = 0; n < repeat; ++n)
    attempt([&] {
      program.Compile();
      program.RunText(text);
    });
  for (int i = 0; i < program.RoutineCount(); ++i) {
    std::string name = program.Routine(i).RoutineName();
    attempt([&] { run.trace.push_back("result " + name + " = " + program.CallRoutine(name, "3,\"w\",")); });
  }
  Dump(program, run.trace);
  run.trace.push_back("spent " + std::to_string(ScriptWorkScope::Current()->spent));
  return run;
}

// The first line where the two runs differ, or empty when they agree.
inline std::string Difference(const Run& reference, const Run& fast) {
  std::size_t n = std::max(reference.trace.size(), fast.trace.size());
  for (std::size_t i = 0; i < n; ++i) {
    std::string r = i < reference.trace.size() ? reference.trace[i] : "(nothing)";
    std::string f = i < fast.trace.size() ? fast.trace[i] : "(nothing)";
    if (r != f) return "line " + std::to_string(i) + ": reference [" + r + "] fast [" + f + "]";
  }
  return "";
}

inline std::string Compare(const std::string& text, std::int64_t stepLimit = 5000, Host host = Host::Recording) {
  Run reference = RunText(ScriptEngine::Reference, text, 2, stepLimit, host);
  Run fast = RunText(ScriptEngine::Fast, text, 2, stepLimit, host);
  return Difference(reference, fast);
}

}  // namespace engine_comparison

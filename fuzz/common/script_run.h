#pragma once
// Compiles and runs arbitrary script text: routines are extracted and
// compiled, the rest runs as a run block, and every routine is called.
// Files go to a scratch install folder; dialogs and the connection test
// answer without waiting.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "common/script_sandbox.h"
#include "platform/fakes/fakedialogs.h"
#include "script/programbody.h"
#include "script/script.h"
#include "script/values/scripthooks.h"

// `stepLimit`: the points each call may run; nothing for the program's own
// step budget.
inline void RunScriptInput(const std::uint8_t* data, std::size_t size, std::optional<std::int64_t> stepLimit) {
  struct Environment {
    RecordingDialogs dialogs;
    ScopedService<DialogService> dialogGuard{dialogs};
    ScriptSandbox sandbox;
  };
  static Environment environment;
  environment.sandbox.Reset();
  environment.dialogs.calls.clear();
  std::string text(reinterpret_cast<const char*>(data), size);
  TProgramBody program;
  if (stepLimit) program.SetStepLimit(*stepLimit);
  program.SetOutFunctionCall([](const std::string&, const std::string& args) { return args.empty() ? "1" : "\"x\""; });
  program.SetGetValue([](const std::string& name, std::string& value, std::uint8_t& kind) {
    if (name == "Host.Value") {
      value = "\"h\"";
      kind = kindString;
    }
  });
  try {
    program.DeclareVar("g", kindInteger);
    program.DeclareVar("s", kindString);
    program.DeclareVar("A[4,3]", kindIntegerArray);
    program.DeclareVar("L[5]", kindStringArray);
    program.ExtractRoutines(text);
    program.Compile();
    program.RunText(text);
  } catch (const std::exception&) {
  }
  for (int i = 0; i < program.RoutineCount(); ++i) {
    try {
      program.CallRoutine(program.Routine(i).RoutineName(), "1,\"a\",");
    } catch (const std::exception&) {
    }
  }
}

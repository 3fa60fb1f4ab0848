#pragma once
// The script program of one document, form or control: its globals, its
// routine blocks, and the hooks through which scripts reach the host.
//
// Hosts may re-enter the program from a hook while a script runs, and may
// even free it there. The program then stays alive until the outermost
// run returns: the host hooks are dropped at once and the running blocks
// stop at their next point.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "script/values/scripthooks.h"

class TScript;
class TVars;

// The reference engine follows the compiling and rewriting algorithms
// step by step; the fast engine keeps compiled points and expressions and
// gives the same values, calls and errors.
enum class ScriptEngine { Reference, Fast };

class TProgramBody {
public:
  explicit TProgramBody(ScriptEngine engine = ScriptEngine::Fast);
  ~TProgramBody();
  TProgramBody(const TProgramBody&) = delete;
  TProgramBody& operator=(const TProgramBody&) = delete;

  // The host hooks.
  void SetOutFunctionCall(TOutFunctionCall hook);
  void SetSetValue(TSetValue hook);
  void SetGetValue(TGetValue hook);
  void SetLoadStream(TLoadStream hook);
  // Asked whenever SYSSAVEFILE runs: whether the program may write the
  // reader's shelf file now. Without it the statement writes nothing.
  void SetWritesShelf(std::function<bool()> hook);

  void DeclareVar(std::string_view name, int type);
  void SetVar(std::string_view name, std::string_view value);
  // The globals, then the host; kindUnknown and empty when nobody knows.
  std::string GetVar(std::string_view name, std::uint8_t& kind);

  // Appends a routine block for a FUNCTION or PROCEDURE text.
  void AddRoutine(std::string text);
  // Cuts every function, then every procedure, out of the text into
  // routine blocks; the rest of the text stays.
  void ExtractRoutines(std::string& text);
  // Compiles every routine block; hosts do it before every call.
  void Compile();
  // Compiles and runs a run block once.
  void RunText(const std::string& text);
  // Array files and sizes of the globals, else a fresh copy of the first
  // routine of that name, else the host, else "Nothing".
  std::string CallRoutine(const std::string& name, const std::string& args);

  // The hooks the program gives its blocks.
  void GetValueHandler(const std::string& name, std::string& value, std::uint8_t& kind);
  void SetValueHandler(const std::string& name, std::string& value);
  bool IsVarHandler(const std::string& name);
  bool IsFunctionHandler(const std::string& text);

  // Where the last call from the host failed: the routine's name (empty for
  // a run block) and the 0-based point; the point is -1 after a call that
  // did not fail.
  const std::string& FailedRoutine() const;
  std::int64_t FailedPoint() const;

  int RoutineCount() const;
  const TScript& Routine(int index) const;
  TVars& Globals();

  // The points one call from the host (a run, a routine call) may execute;
  // beyond them the call ends with a script error. The setting
  // limits::kWorkStepsSetting gives it, else limits::kWorkSteps (0: no
  // limit); tests set it here. The pieces of work that run scripts share it
  // further (stepbudget.h).
  void SetStepLimit(std::int64_t limit);

  class Core;

private:
  std::shared_ptr<Core> core_;
};

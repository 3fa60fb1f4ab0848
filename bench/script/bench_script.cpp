// The script engine against Lua 5.4 doing the same work in the same run:
// a counting loop, string building, routine calls, and a page-sized
// program whose routines are called as a viewer calls them on events.
//
//   bench_script [--scale N]   divides the work by N (quick runs)
#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "base/sysutils.h"
#include "script/program_body.h"
#include "script/script_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

// The best time of a few runs, in milliseconds.
double TimeMs(const std::function<void()>& work) {
  double best = 1e300;
  double total = 0;
  for (int run = 0; run < 5 && (run < 2 || total < 300); ++run) {
    auto start = Clock::now();
    work();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    best = std::min(best, ms);
    total += ms;
  }
  return best;
}

class Lua {
public:
  Lua() : state_(luaL_newstate()) { luaL_openlibs(state_); }
  ~Lua() { lua_close(state_); }
  Lua(const Lua&) = delete;
  Lua& operator=(const Lua&) = delete;

  void Run(const std::string& chunk) {
    if (luaL_dostring(state_, chunk.c_str()) != LUA_OK) {
      std::fprintf(stderr, "lua: %s\n", lua_tostring(state_, -1));
      std::exit(1);
    }
  }
  void Call(const char* function, long long argument) {
    lua_getglobal(state_, function);
    lua_pushinteger(state_, argument);
    if (lua_pcall(state_, 1, 0, 0) != LUA_OK) {
      std::fprintf(stderr, "lua: %s\n", lua_tostring(state_, -1));
      std::exit(1);
    }
  }
  long long Global(const char* name) {
    lua_getglobal(state_, name);
    long long v = lua_tointeger(state_, -1);
    lua_pop(state_, 1);
    return v;
  }

private:
  lua_State* state_;
};

long long ScriptGlobal(TProgramBody& program, const char* name) {
  std::uint8_t kind = 0;
  return StrToInt64(program.GetVar(name, kind));
}

void Report(const char* what, double ours, double lua, long long ourCheck, long long luaCheck) {
  std::printf("%-44s script %10.2f ms   Lua %8.2f ms   ratio %7.1f%s\n", what, ours, lua, ours / lua,
              ourCheck == luaCheck ? "" : "   (results differ!)");
}

void CountingLoop(int count) {
  std::string n = std::to_string(count);
  TProgramBody program;
  program.DeclareVar("total", kindInteger);
  std::string text = "var i, n: integer; begin i := 0; n := 0; while i < " + n +
                     " do begin i := i + 1; if i MOD 3 = 0 then n := n + 2 else n := n - 1; end; total := n; end;";
  double ours = TimeMs([&] { program.RunText(text); });
  Lua lua;
  std::string chunk = "local i, n = 0, 0 while i < " + n +
                      " do i = i + 1 if i % 3 == 0 then n = n + 2 else n = n - 1 end end total = n";
  double theirs = TimeMs([&] { lua.Run(chunk); });
  Report(("counting loop (" + n + " iterations)").c_str(), ours, theirs, ScriptGlobal(program, "total"),
         lua.Global("total"));
}

void StringBuilding(int scale) {
  std::string pairs = std::to_string(5000 / scale), steps = std::to_string(10000 / scale);
  TProgramBody program;
  program.DeclareVar("total", kindInteger);
  std::string text = "var s, t: string; i, k: integer; begin s := \"\"; i := 0; while i < " + pairs +
                     " do begin s := s + \"ab\"; i := i + 1; end; k := 0; i := 1; while i < " + steps +
                     " do begin t := copy(s, i, 3); k := k + pos(\"ba\", t); i := i + 1; end; "
                     "total := k + length(s); end;";
  double ours = TimeMs([&] { program.RunText(text); });
  Lua lua;
  std::string chunk =
      "local s, i = '', 0 while i < " + pairs + " do s = s .. 'ab' i = i + 1 end local k = 0 i = 1 while i < " + steps +
      " do local t = string.sub(s, i, i + 2) k = k + (string.find(t, 'ba', 1, true) or 0) i = i + 1 end "
      "total = k + #s";
  double theirs = TimeMs([&] { lua.Run(chunk); });
  Report(("string building (" + std::to_string(2 * (5000 / scale)) + " characters)").c_str(), ours, theirs,
         ScriptGlobal(program, "total"), lua.Global("total"));
}

void RoutineCalls(int scale) {
  std::string calls = std::to_string(10000 / scale);
  TProgramBody program;
  program.DeclareVar("total", kindInteger);
  std::string text =
      "function add(a, b: integer): integer; begin result := a + b; end; "
      "var i, s: integer; begin i := 0; s := 0; while i < " +
      calls + " do begin s := add(s, i); i := i + 1; end; total := s; end;";
  program.ExtractRoutines(text);
  program.Compile();
  double ours = TimeMs([&] { program.RunText(text); });
  Lua lua;
  std::string chunk = "local function add(a, b) return a + b end local i, s = 0, 0 while i < " + calls +
                      " do s = add(s, i) i = i + 1 end total = s";
  double theirs = TimeMs([&] { lua.Run(chunk); });
  Report(("routine calls (" + calls + " calls of two parameters)").c_str(), ours, theirs,
         ScriptGlobal(program, "total"), lua.Global("total"));
}

void PageProgram(int scale) {
  const int routines = 50;
  const int events = 1000 / scale;
  TProgramBody program;
  program.DeclareVar("counter", kindInteger);
  std::string text, chunk = "counter = 0 ";
  for (int k = 0; k < routines; ++k) {
    std::string g = std::string("g").append(std::to_string(k));
    program.DeclareVar(g, kindInteger);
    text += "procedure onevent" + std::to_string(k) +
            "(index: integer); var i, t: integer; s: string; begin t := 0; i := 0; "
            "while i < 3 do begin i := i + 1; t := t + index * i; end; "
            "if t > 50 then " +
            g + " := " + g + " + 1 else " + g + " := " + g +
            " - 1; "
            "s := \"item\" + inttostr(index); counter := counter + 1; end; ";
    chunk += g + " = 0 function onevent" + std::to_string(k) +
             "(index) local t, i = 0, 0 while i < 3 do i = i + 1 t = t + index * i end "
             "if t > 50 then " +
             g + " = " + g + " + 1 else " + g + " = " + g +
             " - 1 end "
             "local s = 'item' .. tostring(index) counter = counter + 1 end ";
  }
  program.ExtractRoutines(text);
  std::vector<std::string> names;
  for (int k = 0; k < routines; ++k) names.push_back("onevent" + std::to_string(k));
  double ours = TimeMs([&] {
    program.SetVar("counter", "0");
    for (int e = 0; e < events; ++e) {
      // As a viewer does: compile before every call.
      program.Compile();
      program.CallRoutine(names[static_cast<std::size_t>(e % routines)], std::to_string(e) + ",");
    }
  });
  Lua lua;
  lua.Run(chunk);
  double theirs = TimeMs([&] {
    lua.Run("counter = 0");
    for (int e = 0; e < events; ++e) lua.Call(names[static_cast<std::size_t>(e % routines)].c_str(), e);
  });
  Report(("page program (50 routines, " + std::to_string(events) + " event calls)").c_str(), ours, theirs,
         ScriptGlobal(program, "counter"), lua.Global("counter"));
  std::printf("%-44s script %10.2f us per event call\n", "", ours * 1000.0 / events);
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 1;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--scale") scale = std::max(1, std::atoi(argv[i + 1]));
  CountingLoop(1000000 / scale);
  StringBuilding(scale);
  RoutineCalls(scale);
  PageProgram(scale);
  return 0;
}

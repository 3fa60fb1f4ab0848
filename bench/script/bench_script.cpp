// The script engine against Lua 5.4 doing the same work in the same run, for
// seven kinds of work at two sizes (the larger ten times the smaller, fib
// eleven times): a counting loop with integer arithmetic, recursive fib,
// routine calls, building string pieces, searching a string array,
// summing an integer array, and cutting fields out of records in nested
// functions with VAR parameters (and, at the larger size, the same with
// value parameters); then a page-sized program whose routines are called
// as a viewer calls them on events.
//
// Each size runs both languages in turn, five rounds, timing CPU time, and
// prints the median times and the median of the rounds' ratios ours / Lua
// (with the lowest and highest), so that a machine busy with other work
// moves both sides alike. The programs are the same in both languages, and
// their results are compared.
//
//   bench_script [--scale N] [--only TEXT]
//     --scale N    divides the work by N (quick runs)
//     --only TEXT  runs only the kinds whose title holds TEXT (profiling)
#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/settings.h"
#include "base/sysutils.h"
#include "script/programbody.h"
#include "script/values/scripthooks.h"

namespace {

constexpr int kRounds = 5;
bool differ = false;
std::string only;

bool Wanted(const std::string& title) { return title.find(only) != std::string::npos; }

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double TimeMs(const std::function<void()>& work) {
  double start = CpuMs();
  work();
  return CpuMs() - start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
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

// One program in both languages: ours runs `text` (its routines extracted
// first) and Lua runs `chunk`; both leave their answer in the global total.
struct Work {
  std::string title;
  std::string text;
  std::string chunk;
};

long long RunOurs(const std::string& source, double& ms) {
  TProgramBody program;
  program.DeclareVar("total", kindInteger);
  std::string text = source;
  program.ExtractRoutines(text);
  program.Compile();
  try {
    ms = TimeMs([&] { program.RunText(text); });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "script error: %s\n", e.what());
    std::exit(1);
  }
  std::uint8_t kind = 0;
  return StrToInt64(program.GetVar("total", kind));
}

long long RunLua(const std::string& chunk, double& ms) {
  Lua lua;
  ms = TimeMs([&] { lua.Run(chunk); });
  return lua.Global("total");
}

void Compare(const Work& work) {
  if (!Wanted(work.title)) return;
  std::vector<double> ours, theirs, ratios;
  long long ourTotal = 0, luaTotal = 0;
  for (int round = 0; round < kRounds; ++round) {
    double a = 0, b = 0;
    ourTotal = RunOurs(work.text, a);
    luaTotal = RunLua(work.chunk, b);
    ours.push_back(a);
    theirs.push_back(b);
    ratios.push_back(a / b);
  }
  const bool same = ourTotal == luaTotal;
  differ = differ || !same;
  std::printf(
      "%-40s script %9.1f ms   Lua %8.1f ms   ratio %5.1f (%.1f-%.1f)%s\n", work.title.c_str(), Median(ours),
      Median(theirs), Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
      *std::max_element(ratios.begin(), ratios.end()),
      same ? "" : ("   results differ: " + std::to_string(ourTotal) + " / " + std::to_string(luaTotal)).c_str());
  std::fflush(stdout);
}

Work CountingLoop(long long steps) {
  std::string n = std::to_string(steps);
  return {"counting loop, " + n + " steps",
          "var i, n: integer; begin i := 0; n := 0; while i < " + n +
              " do begin i := i + 1; if i MOD 3 = 0 then n := n + 2 else n := n - 1; end; total := n; end;",
          "local i, n = 0, 0 while i < " + n +
              " do i = i + 1 if i % 3 == 0 then n = n + 2 else n = n - 1 end end total = n"};
}

Work Fib(int depth) {
  std::string n = std::to_string(depth);
  return {"recursive fib(" + n + ")",
          "function fib(n: integer): integer; begin if n < 2 then result := n "
          "else result := fib(n - 1) + fib(n - 2); end; begin total := fib(" +
              n + "); end;",
          "local function fib(n) if n < 2 then return n else return fib(n - 1) + fib(n - 2) end end total = fib(" + n +
              ")"};
}

Work RoutineCalls(long long calls) {
  std::string n = std::to_string(calls);
  return {"routine calls, " + n + " calls",
          "function add(a, b: integer): integer; begin result := a + b; end; "
          "var i, s: integer; begin i := 0; s := 0; while i < " +
              n + " do begin s := add(s, i); i := i + 1; end; total := s; end;",
          "local function add(a, b) return a + b end local i, s = 0, 0 while i < " + n +
              " do s = add(s, i) i = i + 1 end total = s"};
}

// Each step cuts a piece out of a text, joins it with others and measures
// the result.
Work StringPieces(long long steps) {
  std::string n = std::to_string(steps);
  return {"string pieces, " + n + " steps",
          "var i, j, k: integer; s, t, u: string; begin s := \"\"; i := 0; "
          "while i < 10 do begin s := s + \"abcdefghij\"; i := i + 1; end; i := 0; k := 0; while i < " +
              n +
              " do begin j := i MOD 90 + 1; t := copy(s, j, 3); u := t + \"-\" + inttostr(i MOD 7); "
              "k := k + pos(\"c\", u) + length(u); i := i + 1; end; total := k; end;",
          "local s, i = '', 0 while i < 10 do s = s .. 'abcdefghij' i = i + 1 end i = 0 local k = 0 while i < " + n +
              " do local j = i % 90 + 1 local t = string.sub(s, j, j + 2) local u = t .. '-' .. tostring(i % 7) "
              "k = k + (string.find(u, 'c', 1, true) or 0) + #u i = i + 1 end total = k"};
}

// Fills an array of 1000 strings, then looks names up in it by a linear
// search that copies each element into a variable and compares it.
Work StringArraySearch(long long searches) {
  std::string n = std::to_string(searches);
  return {"string array search, " + n + " searches",
          "var names: array[1000] of string; i, k, r, found: integer; s, want: string; begin i := 0; "
          "while i < 1000 do begin names[i] := \"name\" + inttostr(i); i := i + 1; end; r := 0; found := 0; "
          "while r < " +
              n +
              " do begin want := \"name\" + inttostr(r * 7 MOD 1000); k := 0; "
              "while k < 1000 do begin s := names[k]; if s = want then found := found + k; k := k + 1; end; "
              "r := r + 1; end; total := found; end;",
          "local names = {} local i = 0 while i < 1000 do names[i] = 'name' .. tostring(i) i = i + 1 end "
          "local r, found = 0, 0 while r < " +
              n +
              " do local want = 'name' .. tostring(r * 7 % 1000) local k = 0 "
              "while k < 1000 do local s = names[k] if s == want then found = found + k end k = k + 1 end "
              "r = r + 1 end total = found"};
}

// Writes and reads back the elements of an integer array, one at a time.
Work IntegerArraySum(long long steps) {
  std::string n = std::to_string(steps);
  return {"integer array sum, " + n + " steps",
          "var v: array[100] of integer; i, k, s: integer; begin i := 0; s := 0; while i < " + n +
              " do begin k := i MOD 100; v[k] := v[k] + i MOD 7; s := s + v[k]; i := i + 1; end; "
              "total := s; end;",
          "local v = {} for j = 0, 99 do v[j] = 0 end local i, s = 0, 0 while i < " + n +
              " do local k = i % 100 v[k] = v[k] + i % 7 s = s + v[k] i = i + 1 end total = s"};
}

// Builds a record text for each step and hands it down through nested
// functions that cut fields out of it and return texts: by name (VAR
// parameters, which a call binds to the argument's text) or by value.
Work RecordFields(long long steps, bool byName) {
  std::string n = std::to_string(steps);
  const std::string var = byName ? "var " : "";
  return {std::string("records, ") + (byName ? "VAR" : "value") + " parameters, " + n + " steps",
          "function field(" + var +
              "rec: string; n: integer): string; var s: string; i, p: integer; begin s := rec; i := 1; "
              "while i < n do begin p := pos(\";\", s); s := copy(s, (p + 1), length(s)); i := i + 1; end; "
              "p := pos(\";\", s); if p > 0 then s := copy(s, 1, (p - 1)); result := s; end; "
              "function label(" +
              var + "rec: string; " + var +
              "sep: string): string; begin result := field(rec, 1) + sep + field(rec, 3); end; "
              "function line(" +
              var + "rec: string; " + var + "sep: string; " + var +
              "n: integer): string; begin result := inttostr(n) + sep + label(rec, sep); end; "
              "var i, k: integer; r, t, sep: string; begin i := 0; k := 0; sep := \", \"; while i < " +
              n +
              " do begin r := \"name\" + inttostr(i MOD 10) + \";\" + inttostr(i MOD 90) + \";town\" + "
              "inttostr(i MOD 7); t := line(r, sep, i); k := k + length(t); i := i + 1; end; total := k; end;",
          "local function field(rec, n) local s, i = rec, 1 while i < n do "
          "local p = string.find(s, ';', 1, true) or 0 s = string.sub(s, p + 1, p + #s) i = i + 1 end "
          "local p = string.find(s, ';', 1, true) or 0 if p > 0 then s = string.sub(s, 1, p - 1) end return s end "
          "local function label(rec, sep) return field(rec, 1) .. sep .. field(rec, 3) end "
          "local function line(rec, sep, n) return tostring(n) .. sep .. label(rec, sep) end "
          "local i, k, sep = 0, 0, ', ' while i < " +
              n +
              " do local r = 'name' .. tostring(i % 10) .. ';' .. tostring(i % 90) .. ';town' .. tostring(i % 7) "
              "local t = line(r, sep, i) k = k + #t i = i + 1 end total = k"};
}

void PageProgram(int scale) {
  const int routines = 50;
  const int events = 10000 / scale;
  if (!Wanted("page program")) return;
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
  Lua lua;
  lua.Run(chunk);
  std::vector<double> ours, theirs, ratios;
  for (int round = 0; round < kRounds; ++round) {
    double a = TimeMs([&] {
      program.SetVar("counter", "0");
      for (int e = 0; e < events; ++e) {
        // As a viewer does: compile before every call.
        program.Compile();
        program.CallRoutine(names[static_cast<std::size_t>(e % routines)], std::to_string(e) + ",");
      }
    });
    double b = TimeMs([&] {
      lua.Run("counter = 0");
      for (int e = 0; e < events; ++e) lua.Call(names[static_cast<std::size_t>(e % routines)].c_str(), e);
    });
    ours.push_back(a);
    theirs.push_back(b);
    ratios.push_back(a / b);
  }
  std::uint8_t kind = 0;
  const bool same = StrToInt64(program.GetVar("counter", kind)) == lua.Global("counter");
  differ = differ || !same;
  std::printf("%-40s script %9.1f ms   Lua %8.1f ms   ratio %5.1f (%.1f-%.1f)%s\n",
              ("page program, " + std::to_string(events) + " event calls").c_str(), Median(ours), Median(theirs),
              Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), same ? "" : "   results differ");
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 1;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--scale") scale = std::max(1, std::atoi(argv[i + 1]));
    else if (std::string(argv[i]) == "--only") only = argv[i + 1];
  // The bench times the language, not the budget: the larger kinds are
  // charged more steps than a page's work may take.
  settings::Set(limits::kWorkStepsSetting, "0");
  std::printf("CPU time, medians of %d rounds; ratio = script / Lua 5.4 (lowest-highest)\n", kRounds);
  const long long big = 10'000'000 / scale, mid = 1'000'000 / scale, small = 100'000 / scale;
  for (const Work& work :
       {CountingLoop(mid), CountingLoop(big), Fib(24 - (scale > 1 ? 6 : 0)), Fib(29 - (scale > 1 ? 6 : 0)),
        RoutineCalls(small), RoutineCalls(mid), StringPieces(small), StringPieces(mid), StringArraySearch(small / 1000),
        StringArraySearch(small / 100), IntegerArraySum(small), IntegerArraySum(mid), RecordFields(small / 10, true),
        RecordFields(small, true), RecordFields(small, false)})
    Compare(work);
  PageProgram(scale);
  return differ ? 1 : 0;
}

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "base/endrequest.h"
#include "base/limits/pagelimits.h"
#include "base/settings.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "platform/fakes/fakedialogs.h"
#include "script/programbody.h"
#include "script/script.h"
#include "script/stepbudget.h"
#include "script/values/scripttext.h"
#include "script/values/vars.h"
#include "script/wordsearch.h"
#include "support/temp_folder.h"

namespace {

using Call = std::pair<std::string, std::string>;

// A program with a host that records its calls and assignments, on each
// engine.
class ProgramTest : public ::testing::TestWithParam<ScriptEngine> {
protected:
  TProgramBody program{GetParam()};
  std::vector<Call> calls;
  std::vector<Call> assignments;
  std::map<std::string, std::string> answers;
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogGuard{dialogs};

  void SetUp() override {
    program.SetOutFunctionCall([this](const std::string& name, const std::string& args) {
      calls.emplace_back(name, args);
      auto it = answers.find(name);
      return it == answers.end() ? std::string() : it->second;
    });
    program.SetSetValue([this](const std::string& name, std::string& value) { assignments.emplace_back(name, value); });
  }

  // Adds the routines of a text, compiles, and runs what is left.
  void Run(std::string text) {
    program.ExtractRoutines(text);
    program.Compile();
    program.RunText(text);
  }

  std::string Global(const std::string& name) {
    std::uint8_t kind = 0;
    return program.GetVar(name, kind);
  }
};

TEST_P(ProgramTest, RunsRecursiveFunctionsWithFreshLocals) {
  program.DeclareVar("r", kindInteger);
  Run("function fact(n: integer): integer; begin if n <= 1 then result := 1 else result := n * fact(n - 1); end; "
      "begin r := fact(5); end;");
  EXPECT_EQ(Global("r"), "120");
  EXPECT_EQ(program.CallRoutine("fact", "6,"), "720");
  EXPECT_EQ(program.CallRoutine("FACT", "0,"), "1");
}

TEST_P(ProgramTest, AnswersResultsOfFunctionsAndProcedures) {
  Run("function nothing: integer; begin end; "
      "function word: string; begin result := \"w\"; end; "
      "procedure p; begin end;");
  EXPECT_EQ(program.CallRoutine("nothing", ""), "0");
  EXPECT_EQ(program.CallRoutine("word", ""), "\"w\"");
  EXPECT_EQ(program.CallRoutine("p", ""), "");
  TProgramBody alone(GetParam());
  EXPECT_EQ(alone.CallRoutine("missing", "1,"), "Nothing");
  EXPECT_EQ(program.CallRoutine("missing", "1,"), "");
  EXPECT_EQ(calls, (std::vector<Call>{{"missing", "1,"}}));
}

TEST_P(ProgramTest, EndsOnlyTheRoutineOnExit) {
  program.DeclareVar("log", kindString);
  Run("procedure early; begin log := log + \"a\"; exit; log := log + \"b\"; end; "
      "begin early(); log := log + \"c\"; end;");
  EXPECT_EQ(Global("log"), "\"ac\"");
}

TEST_P(ProgramTest, RunsLoopsAndBranches) {
  program.DeclareVar("i", kindInteger);
  program.DeclareVar("n", kindInteger);
  program.DeclareVar("s", kindString);
  Run("begin i := 0; repeat i := i + 1; until i >= 5; end;");
  EXPECT_EQ(Global("i"), "5");
  Run("begin i := 0; n := 0; while i < 4 do begin i := i + 1; n := n + i; end; end;");
  EXPECT_EQ(Global("n"), "10");
  Run("begin i := 9; while i < 4 do begin i := 100; end; end;");
  EXPECT_EQ(Global("i"), "9");
  for (const char* value : {"1", "2", "3"}) {
    program.SetVar("i", value);
    Run("begin if i = 1 then s := \"one\" else if i = 2 then s := \"two\" else s := \"three\"; i := i; end;");
    EXPECT_EQ(Global("s"), std::string("\"") + (value[0] == '1' ? "one" : value[0] == '2' ? "two" : "three") + "\"");
  }
  Run("begin i := 0; if i = 0 then exit; i := 7; end;");
  EXPECT_EQ(Global("i"), "0");
  Run("begin i := 3; if i = 0 then exit; i := 7; end;");
  EXPECT_EQ(Global("i"), "7");
  // FOR makes no loop: the assignment after it runs once.
  Run("begin n := 0; for n := n + 1; end;");
  EXPECT_EQ(Global("n"), "1");
  // A text that is not a run block does nothing.
  Run("program x; begin n := 5; end;");
  EXPECT_EQ(Global("n"), "1");
}

TEST_P(ProgramTest, EndsARunAtAnUnsetTarget) {
  program.DeclareVar("i", kindInteger);
  // The first IF keeps an unset false target: when a is false the run ends.
  Run("begin i := 0; if i = 1 then i := 1; if i = 2 then i := 2; i := 5; end;");
  EXPECT_EQ(Global("i"), "0");
}

TEST_P(ProgramTest, HandsCallsToTheHostWithLookedUpArguments) {
  program.DeclareVar("s", kindString);
  program.SetVar("s", "\"abc\"");
  Run("begin foo(s); foo(\"abc\"); Bar(s, 1,2); Button1.Click; end;");
  EXPECT_EQ(calls, (std::vector<Call>{
                       {"FOO", "\"abc\","}, {"FOO", "\"ABC\","}, {"BAR", "\"abc\",1,2,"}, {"Button1.Click", ""}}));
}

TEST_P(ProgramTest, FollowsIndirectionStatements) {
  program.DeclareVar("s1", kindString);
  program.DeclareVar("s", kindInteger);
  program.SetVar("s1", "\"A3\"");
  program.SetVar("s", "4");
  Run("begin @s1.RunMethod(s); end;");
  EXPECT_EQ(calls, (std::vector<Call>{{"A3.RUNMETHOD", "4,"}}));
}

TEST_P(ProgramTest, BindsValueAndNameParameters) {
  program.DeclareVar("out", kindString);
  Run("procedure show(a: integer; var x: integer); begin out := inttostr(a) + inttostr(max + x); end;");
  program.DeclareVar("max", kindInteger);
  program.SetVar("max", "10");
  // x is replaced by the argument text in the copy; "max" holds an x after
  // a letter and is replaced too.
  program.CallRoutine("show", "0,5,");
  EXPECT_EQ(Global("out"), "\"0\"");  // "ma5" is an unknown name
  Run("procedure keep(a: integer; var xa: integer); begin out := inttostr(a + xa); end;");
  program.CallRoutine("keep", "2,3,");
  EXPECT_EQ(Global("out"), "\"5\"");
}

TEST_P(ProgramTest, AssignsThroughTheHost) {
  program.DeclareVar("g", kindInteger);
  program.SetSetValue([this](const std::string& name, std::string& value) {
    assignments.emplace_back(name, value);
    if (name == "g") value = "99";
  });
  Run("begin g := 1; end;");
  EXPECT_EQ(Global("g"), "99");
  EXPECT_EQ(assignments, (std::vector<Call>{{"g", "1"}}));
  // An @ name reaches the host; no global changes.
  Run("begin @x := 5; end;");
  EXPECT_EQ(assignments.size(), 2u);
}

TEST_P(ProgramTest, RunsTheBuiltInStatements) {
  program.DeclareVar("i", kindInteger);
  program.DeclareVar("s", kindString);
  program.DeclareVar("r", kindInteger);
  program.DeclareVar("g", kindInteger);
  program.DeclareVar("b", kindInteger);
  program.DeclareVar("L[4,2]", kindIntegerArray);
  program.DeclareVar("w", kindInteger);
  program.DeclareVar("h", kindInteger);
  Run("begin i := 5; inc(i); inc(i); dec(i); s := \"abcdef\"; delete(s, 2, 3); colortorgb(\"#102030\", r, g, b); "
      "fillarray(L, 7); arrayx(L, w); arrayy(L, h); showmessage(s); end;");
  EXPECT_EQ(Global("i"), "6");
  EXPECT_EQ(Global("s"), "\"aef\"");
  EXPECT_EQ(Global("r") + "," + Global("g") + "," + Global("b"), "16,32,48");
  EXPECT_EQ(Global("L[3,1]"), "7");
  EXPECT_EQ(Global("w") + "," + Global("h"), "4,2");
  EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{"aef"}));
  Run("begin colortorgb(\"clRed\", r, g, b); end;");
  EXPECT_EQ(Global("r") + "," + Global("g") + "," + Global("b"), "0,0,255");
  EXPECT_THROW(Run("begin s := \"x\"; inc(s); end;"), EConvertError);
  program.SetVar("i", "2147483647");
  EXPECT_THROW(Run("begin inc(i); end;"), EConvertError);
  EXPECT_THROW(Run("begin colortorgb(\"clNothing\", r, g, b); end;"), EConvertError);
}

// SYSSAVEFILE writes the reader's shelf file only while the host says the
// program may, from a global array and from a routine's own alike;
// otherwise it writes nothing and the run goes on.
TEST_P(ProgramTest, WritesTheShelfFileOnlyWhileTheHostLetsIt) {
  TempInstall install;
  const std::filesystem::path shelf = install.write("system/tryShell.shl", "shelf");
  bool may = false;
  program.SetWritesShelf([&] { return may; });
  program.DeclareVar("g[1]", kindStringArray);
  program.DeclareVar("done", kindInteger);
  const std::string text =
      "procedure own; var l: array[2] of string; begin l[0] := \"own\"; SYSSAVEFILE(l); end; "
      "begin g[0] := \"global\"; SYSSAVEFILE(g); done := 1; end;";
  Run(text);
  program.CallRoutine("own", "");
  EXPECT_EQ(Global("done"), "1");
  EXPECT_EQ(ReadFileBytes(shelf), "shelf");
  may = true;
  Run(text);
  EXPECT_EQ(ReadFileBytes(shelf).size(), std::string("global").size() * 2 + 2);
  program.CallRoutine("own", "");
  EXPECT_EQ(ReadFileBytes(shelf).size(), std::string("own").size() * 2 + 4);
}

TEST_P(ProgramTest, StopsTheRunAtAConversionError) {
  program.DeclareVar("i", kindInteger);
  EXPECT_THROW(Run("begin i := 1; i := 1 / 0; i := 3; end;"), EConvertError);
  EXPECT_EQ(Global("i"), "1");
}

TEST_P(ProgramTest, AnswersNamesThroughTheHandlers) {
  program.DeclareVar("g", kindInteger);
  program.SetGetValue([](const std::string& name, std::string& value, std::uint8_t& kind) {
    if (name == "Host.Value" || name == "HOST.Value") {
      value = "\"h\"";
      kind = kindString;
    }
  });
  std::uint8_t kind = 0;
  EXPECT_EQ(program.GetVar("Host.Value", kind), "\"h\"");
  EXPECT_EQ(kind, kindString);
  EXPECT_EQ(program.GetVar("unknown", kind), "");
  EXPECT_EQ(kind, kindUnknown);
  std::string value;
  kind = kindUnknown;
  // "@literal.rest": the literal, upper-cased as a literal is, names the object.
  program.GetValueHandler("@\"Host\".Value", value, kind);
  EXPECT_EQ(value, "\"h\"");
  EXPECT_TRUE(program.IsVarHandler("G"));
  EXPECT_FALSE(program.IsVarHandler("h"));
  Run("function Known: integer; begin end;");
  EXPECT_TRUE(program.IsFunctionHandler(" known "));
  EXPECT_TRUE(program.IsFunctionHandler("btn.CLICKME"));
  EXPECT_TRUE(program.IsFunctionHandler("createtimer"));
  EXPECT_FALSE(program.IsFunctionHandler("known(1)"));
}

// A name the host answered is found among the globals once the host has
// declared it there, even while the script that reads it runs.
TEST_P(ProgramTest, FindsAGlobalDeclaredWhileTheScriptRuns) {
  program.DeclareVar("total", kindInteger);
  program.SetGetValue([](const std::string& name, std::string& value, std::uint8_t& kind) {
    if (name == "late") {
      value = "1";
      kind = kindInteger;
    }
  });
  program.SetOutFunctionCall([this](const std::string& name, const std::string&) {
    program.DeclareVar("late", kindInteger);
    program.SetVar("late", name == "DECLARE" ? "5" : "7");
    return std::string();
  });
  Run("var i: integer; begin i := 0; total := 0; while i < 3 do begin total := total + late; declare(); i := i + 1; "
      "end; end;");
  EXPECT_EQ(Global("total"), "11");
}

// The same call in the same expression text goes to a routine added after
// it went to the host, and back to the host with no routine of that name.
TEST_P(ProgramTest, CallsARoutineAddedAfterTheSameCallWentToTheHost) {
  program.DeclareVar("g", kindInteger);
  answers["TWICE"] = "5";
  Run("begin g := twice(3); end;");
  EXPECT_EQ(Global("g"), "5");
  program.AddRoutine("function twice(n: integer): integer; begin result := n * 2; end;");
  Run("begin g := twice(3); end;");
  EXPECT_EQ(Global("g"), "6");
  program.AddRoutine("function thrice(n: integer): integer; begin result := n * 3; end;");
  Run("begin g := twice(3) + thrice(1); end;");
  EXPECT_EQ(Global("g"), "9");
  EXPECT_EQ(calls.size(), 1u);
}

TEST_P(ProgramTest, ExtractsFunctionsFirstAndKeepsTheRest) {
  std::string text =
      "var a: integer; procedure p1; begin if x then begin y := 1; end; end; var b: integer; "
      "function f1: integer; begin result := 1; end; var c: string; function f2: integer; begin end;";
  program.ExtractRoutines(text);
  ASSERT_EQ(program.RoutineCount(), 3);
  EXPECT_EQ(program.Routine(0).GetText(), "function f1: integer; begin result := 1; end;");
  EXPECT_EQ(program.Routine(1).GetText(), "function f2: integer; begin end;");
  EXPECT_EQ(program.Routine(2).GetText(), "procedure p1; begin if x then begin y := 1; end; end;");
  EXPECT_EQ(text, "var a: integer;  var b: integer;  var c: string; ");
}

TEST_P(ProgramTest, CallsTheFirstOfTwoRoutinesOfOneName) {
  program.AddRoutine("function twice: integer; begin result := 1; end;");
  program.AddRoutine("function twice: integer; begin result := 2; end;");
  program.Compile();
  EXPECT_EQ(program.CallRoutine("twice", ""), "1");
}

TEST_P(ProgramTest, RefusesEndlessRecursion) {
  Run("function down(n: integer): integer; begin result := down(n + 1); end;");
  EXPECT_THROW(program.CallRoutine("down", "0,"), EConvertError);
}

TEST_P(ProgramTest, StopsEndlessLoopsAtTheStepLimit) {
  program.SetStepLimit(1000);
  EXPECT_THROW(Run("begin while true do begin end; end;"), EConvertError);
}

TEST_P(ProgramTest, GivesEveryCallFromTheHostItsOwnStepBudget) {
  settings::Set("script.step_budget", "300");
  TProgramBody budgeted(GetParam());
  settings::Reset();
  budgeted.DeclareVar("i", kindInteger);
  std::string text =
      "procedure spin; begin while true do begin end; end; "
      "procedure count; begin i := 0; while i < 40 do begin i := i + 1; end; end;";
  budgeted.ExtractRoutines(text);
  budgeted.Compile();
  // Each call fits the budget alone, not all of them together.
  for (int call = 0; call < 5; ++call) {
    budgeted.CallRoutine("count", "");
    budgeted.RunText("begin i := 0; while i < 40 do begin i := i + 1; end; end;");
  }
  for (auto endless :
       std::vector<std::function<void()>>{[&] { budgeted.CallRoutine("spin", ""); },
                                          [&] { budgeted.RunText("begin while true do begin end; end;"); }}) {
    try {
      endless();
      ADD_FAILURE() << "an endless loop ended";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("300 steps"), std::string::npos) << e.what();
    }
  }
  // The budget stops the call, not the program.
  budgeted.CallRoutine("count", "");
  std::uint8_t kind = 0;
  EXPECT_EQ(budgeted.GetVar("i", kind), "40");
}

// A long VAR block and deeply nested blocks, alone or in a routine, are
// taken apart, compiled and made ready with work in proportion to their
// size: no declaration searches every variable before it, no point walks
// the markers after it, and no block looks for the far end again.
TEST_P(ProgramTest, CompilesLargeBlocksInLinearWork) {
  constexpr int kCount = 20'000;
  std::string names;
  for (int i = 0; i < kCount; ++i) names += "v" + std::to_string(i) + (i + 1 < kCount ? "," : "");
  std::string opening, closing;
  for (int i = 0; i < kCount; ++i) {
    opening += "begin ";
    closing += "end; ";
  }
  program.DeclareVar("r", kindInteger);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a long VAR block", "var " + names + ": integer; v0: string; begin v19999 := 5; r := v19999; end;"},
      {"deeply nested blocks", "begin " + opening + "r := 5; " + closing + "end;"},
      {"a routine of deeply nested blocks",
       "procedure deep; begin " + opening + "r := 4; " + closing + "end; begin r := 5; end;"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    program.SetVar("r", "0");
    ThreadWorkCount() = {};
    Run(text);
    EXPECT_EQ(Global("r"), "5");
    EXPECT_LT(ThreadWorkCount().ItemsScanned, 10u * kCount);
    EXPECT_LT(ThreadWorkCount().BytesSearched, 32 * text.size());
  }
}

// The calls made while a piece of work lasts share its budget, in every
// program; a scope opened inside it adds nothing, and after it each call
// has its own budget again.
TEST_P(ProgramTest, CallsOfOnePieceOfWorkShareItsBudget) {
  TProgramBody other(GetParam());
  const std::string loop = "begin i := 0; while i < 50 do begin i := i + 1; end; end;";
  int completed = 0;
  {
    ScriptWorkScope work(1000);
    ScriptWorkScope inner(1'000'000);
    for (int n = 0; n < 3; ++n) {
      for (TProgramBody* each : {&program, &other}) {
        each->DeclareVar("i", kindInteger);
        try {
          each->RunText(loop);
          ++completed;
        } catch (const EConvertError& e) {
          EXPECT_NE(std::string(e.what()).find("ran 1000 steps"), std::string::npos) << e.what();
        }
      }
    }
  }
  EXPECT_GE(completed, 1);
  EXPECT_LT(completed, 6);
  for (TProgramBody* each : {&program, &other}) EXPECT_NO_THROW(each->RunText(loop));
}

// Steps that make, read or compare long texts cost in proportion to them,
// so that few steps over long texts end within the budget as many steps
// do. `i` counts the rounds each loop made before the budget ended it;
// counted one a step, each would make thousands, over texts of 64 KiB.
TEST_P(ProgramTest, ChargesWorkOnLongTextsToTheStepBudget) {
  const std::string longText = script::Quote(std::string(64 << 10, 'x'));
  std::string sum = "0";
  for (int k = 0; k < 400; ++k) sum += "+i";
  answers["BIG"] = longText;
  program.DeclareVar("i", kindInteger);
  program.DeclareVar("s", kindString);
  program.DeclareVar("t", kindString);
  std::string routine = "procedure keep(v: string); begin end;";
  program.ExtractRoutines(routine);
  program.Compile();
  struct Case {
    const char* name;
    std::string loop;
    std::int64_t steps;
    int rounds;
  };
  const std::vector<Case> cases = {
      {"random permutations", "while true do begin t := getrandomstring(1000); i := i + 1; end;", 20'000, 12},
      {"a built-in over a long argument", "while true do begin i := i + 1; t := uppercase(s); end;", 20'000, 2},
      {"comparisons of long texts", "while s = t do begin i := i + 1; end;", 20'000, 2},
      {"long answers of the host", "while true do begin t := BIG(1); i := i + 1; end;", 20'000, 2},
      {"long arguments of a routine", "while true do begin i := i + 1; keep(s); end;", 20'000, 2},
      {"a text growing by a character a step", "s := \"qb\"; while true do begin s := s + 1; i := i + 1; end;", 20'000,
       300},
      // The reference engine writes the whole token list out after each of
      // its 400 operations: a small budget keeps the test short.
      {"a long expression", "while true do begin t := " + sum + "; i := i + 1; end;", 2'000, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.SetStepLimit(c.steps);
    program.SetVar("i", "0");
    program.SetVar("s", longText);
    program.SetVar("t", longText);
    EXPECT_THROW(program.RunText("begin " + c.loop + " end;"), EConvertError);
    EXPECT_LE(std::stoi(Global("i")), c.rounds);
  }
}

// A call the host answers costs far more than a step whatever it then
// does: a loop of them ends within the budget in proportion to that cost
// (counted one a step, it would make thousands of rounds).
TEST_P(ProgramTest, ChargesHostCallsToTheStepBudget) {
  constexpr std::int64_t kSteps = 50'000;
  program.DeclareVar("i", kindInteger);
  program.SetStepLimit(kSteps);
  EXPECT_THROW(program.RunText("begin while true do begin i := i + 1; hostword(1); end; end;"), EConvertError);
  EXPECT_GE(std::stoi(Global("i")), 1);
  EXPECT_LE(std::stoi(Global("i")), kSteps / limits::kHostCallSteps + 1);
}

// A name the script does not declare is looked up among the program's
// globals and then asked of the page's host, at several times the cost of a
// step: a loop reading one ends within the budget in proportion to that,
// while reading a declared name costs its step alone. An indirection that
// names nothing misses the same tables and costs as much.
TEST_P(ProgramTest, ChargesLookUpsOfUndeclaredNamesToTheStepBudget) {
  constexpr std::int64_t kSteps = 60'000;
  program.DeclareVar("i", kindInteger);
  program.DeclareVar("t", kindString);
  program.SetStepLimit(kSteps);
  std::vector<int> rounds;
  for (const char* read : {"i", "nosuchname", "@nosuchname.x"}) {
    program.SetVar("i", "0");
    EXPECT_THROW(program.RunText(std::string("begin while true do begin i := i + 1; t := ") + read + "; end; end;"),
                 EConvertError);
    rounds.push_back(std::stoi(Global("i")));
  }
  // A round of the declared loop takes its few steps; the other pays the
  // look-up besides.
  ASSERT_GE(rounds[0], kSteps / 8);
  const std::int64_t stepsARound = kSteps / rounds[0];
  for (std::size_t k = 1; k < rounds.size(); ++k)
    EXPECT_LE(rounds[k], kSteps / (stepsARound + limits::kUndeclaredNameSteps) + 1) << k;
}

// A statement of the language itself looks up and assigns its names by
// their texts, at many times the cost of a step each, a call of any
// built-in function, on however short a text, costs the work of a call, and
// a built-in function that works out far more than a simple step (a sine
// written out with its fraction, a point tested against a polygon) costs
// its weight, as does a number written out with its fraction and a text
// made by a join, however short: a loop of them ends within the budget in
// proportion to what a round costs.
TEST_P(ProgramTest, ChargesStatementsOfTheLanguageToTheStepBudget) {
  constexpr std::int64_t kSteps = 60'000;
  program.DeclareVar("i", kindInteger);
  program.DeclareVar("j", kindInteger);
  program.DeclareVar("t", kindString);
  program.DeclareVar("x", kindReal);
  program.DeclareVar("b", kindBoolean);
  program.SetStepLimit(kSteps);
  const std::pair<const char*, std::int64_t> statements[] = {
      {"inc(j)", 2 * limits::kStatementNameSteps},
      {"dec(j)", 2 * limits::kStatementNameSteps},
      {"delete(t, 5, 1)", 4 * limits::kStatementNameSteps},
      {"colortorgb(t, j, j, j)", 4 * limits::kStatementNameSteps},
      {"x := sin(i)", limits::kTrigonometrySteps + limits::kFractionTextSteps},
      {"x := cos(i)", limits::kTrigonometrySteps + limits::kFractionTextSteps},
      {"x := tan(i)", limits::kTrigonometrySteps + limits::kFractionTextSteps},
      {"b := pointinpolygon(\"1 1 0 0 10 0 10 10 0 10\")", limits::kPolygonTestSteps},
      {"x := i + 0.5", limits::kFractionTextSteps},
      {"t := i - 0.5", limits::kFractionTextSteps},
      {"x := abs(i / 4 + 0.1)", 2 * limits::kFractionTextSteps},
      {"t := \"abcdefgh\" + \"abcdefgh\"", limits::kFreeBytes / limits::kBytesPerStep},
      {"t := uppercase(\"abcd\")", limits::kBuiltInCallSteps},
      {"j := pos(\"b\", \"abcd\")", limits::kBuiltInCallSteps},
      {"t := copy(\"abcd\", 2, 2)", limits::kBuiltInCallSteps},
      {"j := length(\"abcd\")", limits::kBuiltInCallSteps},
      {"t := inttostr(i)", limits::kBuiltInCallSteps},
      {"j := strtoint(\"12345\")", limits::kBuiltInCallSteps}};
  for (const auto& [statement, steps] : statements) {
    SCOPED_TRACE(statement);
    program.SetVar("i", "0");
    EXPECT_THROW(program.RunText(std::string("begin while true do begin i := i + 1; ") + statement + "; end; end;"),
                 EConvertError);
    EXPECT_GE(std::stoi(Global("i")), 1);
    EXPECT_LE(std::stoi(Global("i")), kSteps / steps + 1);
  }
}

// Asked to end, the program stops a running loop at its next step.
TEST_P(ProgramTest, StopsARunningLoopOnceTheReaderIsAskedToEnd) {
  ScopedEndRequest noRequest;
  program.SetStepLimit(100'000);
  program.DeclareVar("i", kindInteger);
  std::vector<std::string> names;
  program.SetOutFunctionCall([&names](const std::string& name, const std::string&) {
    names.push_back(name);
    if (name == "ASKEND") RequestEnd();
    return std::string();
  });
  EXPECT_THROW(Run("begin i := 0; while true do begin if i = 50 then askend(); i := i + 1; end; end;"), EConvertError);
  EXPECT_EQ(Global("i"), "50");
  EXPECT_THROW(Run("begin i := 7; end;"), EConvertError);
  EXPECT_EQ(Global("i"), "50");
  EXPECT_EQ(names, std::vector<std::string>{"ASKEND"});
}

INSTANTIATE_TEST_SUITE_P(Engines, ProgramTest, ::testing::Values(ScriptEngine::Reference, ScriptEngine::Fast),
                         [](const auto& info) { return info.param == ScriptEngine::Fast ? "Fast" : "Reference"; });

// Routines cut out as the language describes it, each search looking at the
// rest of the text afresh: the measure for the program's splitter, which
// must cut every text the same way.
struct Split {
  std::vector<std::string> routines;
  std::string rest;
};

Split SplitByCutting(std::string text) {
  Split split;
  for (std::string_view keyword : {"function", "procedure"}) {
    std::string kept;
    for (std::size_t p; (p = FindWholeWord(text, keyword)) != 0;) {
      kept += text.substr(0, p - 1);
      text.erase(0, p - 1);
      std::string routine;
      auto take = [&](std::size_t count) {
        count = std::min(count, text.size());
        routine += text.substr(0, count);
        text.erase(0, count);
      };
      const std::size_t begin = FindWholeWord(text, "begin");
      take(begin != 0 ? begin - 1 + 5 : 4);
      for (int depth = 1; depth != 0;) {
        const std::size_t e = FindWholeWord(text, "end");
        const std::size_t b = FindWholeWord(text, "begin");
        if (b == 0 || b > e) {
          take(e == 0 ? 3 : e - 1 + 3 + 1);
          --depth;
        } else {
          take(b - 1 + 5);
          ++depth;
        }
      }
      split.routines.push_back(routine);
    }
    text = kept + text;
  }
  split.rest = text;
  return split;
}

Split SplitByProgram(std::string text) {
  TProgramBody program;
  program.ExtractRoutines(text);
  Split split;
  for (int i = 0; i < program.RoutineCount(); ++i) split.routines.push_back(program.Routine(i).GetText());
  split.rest = text;
  return split;
}

TEST(ProgramSplitter, CutsRoutinesAsEachSearchOfTheRestWould) {
  // Words whole and inside others, quotes closed and open, double-byte
  // characters and a lead byte that takes the next letter.
  const char* pieces[] = {
      "function", "FUNCTION f", "procedure", "Procedure p;", "begin",   "BEGIN",   "end",  "end;", "End.",   "x",
      ";",        " ",          " ",         "\"",           "\"end\"", "\"begin", "_end", "endx", "begin_", "\xD6\xD0",
      "\x81",     "9begin",     "a:=1",      "(*end*)"};
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 30);
    for (int k = 0; k < count; ++k) {
      text += pieces[random() % std::size(pieces)];
      if (random() % 3 != 0) text += ' ';
    }
    const Split expected = SplitByCutting(text);
    const Split split = SplitByProgram(text);
    ASSERT_EQ(split.routines, expected.routines) << text;
    ASSERT_EQ(split.rest, expected.rest) << text;
  }
}

// A routine of many BEGINs with their ENDs far away is cut with work in
// proportion to its length.
TEST(ProgramSplitter, CutsOpenBlocksInLinearWork) {
  constexpr int kCount = 5000;
  std::string opening, closing;
  for (int i = 0; i < kCount; ++i) {
    opening += "begin ";
    if (i % 2 == 0) closing += "end; ";
  }
  for (const std::string& text : {"function f: integer; begin " + opening + "x := 1; " + closing + "procedure q;",
                                  "procedure p; begin " + opening + "x := 1; end;"}) {
    ThreadWorkCount() = {};
    const Split split = SplitByProgram(text);
    EXPECT_LT(ThreadWorkCount().BytesSearched, 10u * text.size());
    // Too few ENDs: the routine takes the whole text.
    EXPECT_EQ(split.routines, std::vector<std::string>{text});
    EXPECT_EQ(split.rest, "");
  }
}

TEST(ProgramLifetime, SurvivesBeingFreedByItsHostDuringARun) {
  auto program = std::make_unique<TProgramBody>();
  TProgramBody* raw = program.get();
  int callsAfterFree = 0;
  bool freed = false;
  program->DeclareVar("i", kindInteger);
  program->SetOutFunctionCall([&](const std::string& name, const std::string&) {
    if (freed) ++callsAfterFree;
    if (name == "FREEME") {
      program.reset();
      freed = true;
    }
    return std::string();
  });
  std::string text = "procedure go; begin freeme(); i := 1; other(); end;";
  raw->ExtractRoutines(text);
  raw->Compile();
  raw->CallRoutine("go", "");
  EXPECT_TRUE(freed);
  EXPECT_EQ(callsAfterFree, 0);
}

TEST(ProgramCaches, RecompileWhatACompileWouldChange) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  TProgramBody program;
  program.DeclareVar("g", kindInteger);
  // A compile that shows a message is never skipped.
  program.AddRoutine("procedure bad; begin g := 1; 12ab; end;");
  program.Compile();
  program.Compile();
  EXPECT_EQ(dialogs.boxTexts().size(), 4u);
  // A routine whose compile leaves pairs on the status stack compiles anew
  // each time, with the stack it left.
  program.AddRoutine("procedure loose; begin while g < 0 do while g < 0 do g := 1; g := 2; end;");
  program.Compile();
  program.Compile();
  program.CallRoutine("loose", "");
  std::uint8_t kind = 0;
  EXPECT_EQ(program.GetVar("g", kind), "2");
  // A global declared after a compile changes what a run text means.
  program.RunText("begin later := 5; end;");
  program.DeclareVar("later", kindInteger);
  program.RunText("begin later := 5; end;");
  EXPECT_EQ(program.GetVar("later", kind), "5");
  // So does a new routine name.
  program.DeclareVar("seen", kindInteger);
  program.RunText("begin mark; seen := 1; end;");
  EXPECT_EQ(program.GetVar("seen", kind), "0");
  program.AddRoutine("procedure mark; begin end;");
  program.Compile();
  program.RunText("begin mark; seen := 1; end;");
  EXPECT_EQ(program.GetVar("seen", kind), "1");
}

TEST(ProgramCaches, RecompileRoutinesAfterANameOrAGlobalChanged) {
  TProgramBody program;
  program.DeclareVar("seen", kindInteger);
  // The first routine compiles before the second one has its name, so the
  // next compile must build it again.
  program.AddRoutine("procedure first; begin mark; seen := 1; later := 2; end;");
  program.AddRoutine("procedure mark; begin end;");
  program.Compile();
  program.Compile();
  program.CallRoutine("first", "");
  std::uint8_t kind = 0;
  EXPECT_EQ(program.GetVar("seen", kind), "1");
  EXPECT_EQ(program.GetVar("later", kind), "");
  // A global declared between two compiles reaches the routines.
  program.Compile();
  program.DeclareVar("later", kindInteger);
  program.Compile();
  program.CallRoutine("first", "");
  EXPECT_EQ(program.GetVar("later", kind), "2");
}

}  // namespace

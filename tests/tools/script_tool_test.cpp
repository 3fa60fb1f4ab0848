#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

struct Case {
  const char* what;
  const char* text;
  const char* error;  // a part of the error output; "" when it succeeds
};

TEST(ScriptTool, SaysWhatTheLanguagePassesOverAndFails) {
  TempFolder folder;
  folder.write("settings.ini", "script.step_budget = 1000\n");
  const Case cases[] = {
      {"a correct script", "var x : integer;\nbegin\nx := 2;\nshowmessage(x);\nend.\n", ""},
      {"an undeclared variable", "var x : integer;\nbegin\nx := y + 1;\nend.\n", "\"y\" is not declared"},
      {"an undeclared target", "begin\nz := 1;\nend.\n", "stopped at \"z\" (line 2)"},
      {"an unterminated string", "var s : string;\nbegin\ns := \"abc;\nend.\n", "Unterminated string"},
      {"an unterminated string in a call", "begin\nshowmessage(\"abc);\nend.\n", "stopped at"},
      {"an IF in an IF", "var x : integer;\nbegin\nx := 1;\nif x = 1 then if x = 2 then x := 3;\nend.\n",
       "\"x = 1 \" is not closed"},
      {"an endless loop", "var x : integer;\nbegin\nwhile x = 0 do begin x := 0; end;\nend.\n", "1000 steps"},
  };
  for (const Case& c : cases) {
    auto file = folder.write("script.txt", c.text);
    ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", file.string()}, folder.path(), "",
                                {{"GOREADER_SETTINGS", (folder.path() / "settings.ini").string()}});
    if (*c.error == '\0') {
      EXPECT_EQ(run.status, 0) << c.what << "\n" << run.err;
      EXPECT_EQ(run.out, "MESSAGE 2\n") << c.what;
    } else {
      EXPECT_EQ(run.status, 1) << c.what;
      EXPECT_NE(run.err.find(c.error), std::string::npos) << c.what << "\n" << run.err;
    }
  }
}

TEST(ScriptTool, NamesTheFileLineOfEachMistake) {
  TempFolder folder;
  // Routines are cut out of the file before they compile: lines still
  // count from the file's start.
  const std::string head = "var x : integer;\n\nprocedure P;\nvar y : integer;\nbegin\n  y := 1;\n";
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"a word the compiler cannot place in a routine", head + "  bogus := 3;\nend;\n\nbegin\n  P;\nend.\n",
       "P: the compiler stopped at \"bogus\" (line 7)"},
      {"a bad word that ends its line", "var x : integer;\nbegin\n  x := 1;\n  bogus\nend.\n",
       "stopped at \"bogus\" (line 4)"},
      {"a misspelled THEN", "var x : integer;\nbegin\n  x := 1;\n  if x = 1 thn\n    x := 2;\nend.\n",
       "run block: line 4: IF without THEN"},
      {"a missing END in the run block",
       "var x : integer;\nbegin\n  while x < 3 do begin\n    x := x + 1;\n  showmessage(x);\nend.\n",
       "run block: a BEGIN has no END, so what follows it up to line 6 runs inside it"},
      {"a missing END that takes the next routine in",
       head + "  while y < 3 do\n  begin\n    y := y + 1;\n  showmessage(y);\nend;\n\nprocedure Q;\nbegin\nend;\n",
       "P: a BEGIN has no END before the routine on line 13"},
      {"a run-time error",
       "procedure Q;\nvar d, x : integer;\nbegin\n  d := 0;\n  x := 10 div d;\nend;\n\nbegin\n  Q;\nend.\n",
       "Division by zero (Q, line 5)"},
  };
  for (const auto& c : cases) {
    auto file = folder.write("script.txt", c.text);
    ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", file.string()}, folder.path());
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.what << "\n" << run.err;
  }
}

TEST(ScriptTool, WarnsOfACallWithTooManyOrTooFewArguments) {
  TempFolder folder;
  auto file = folder.write("script.txt",
                           "procedure R(a, b : integer);\nbegin\n  showmessage(a);\nend;\n\n"
                           "begin\n  R(1, 2, 3);\n  R(1);\n  R(1, 2);\nend.\n");
  ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", file.string()}, folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("WARNING: run block: line 7: R takes 2 argument(s), the call gives 3"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("WARNING: run block: line 8: R takes 2 argument(s), the call gives 1"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("line 9"), std::string::npos) << run.err;
}

TEST(ScriptTool, LoadsAControlsUnitAsTheControlDoes) {
  TempFolder folder;
  auto file = folder.write("unit.pas",
                           "unit Counter;\ninterface\nvar\n  count : integer;\n\nimplementation\n"
                           "procedure init;\nbegin\n  count := 2;\nend;\n\n"
                           "procedure paint;\nbegin\n  RECTANGLE(0, 0, WIDTH, HEIGHT);\n  showmessage(count);\nend;\n\n"
                           "procedure broken;\nbegin\n  count := nothere + 1;\n  bogus\nend;\n");
  ProgramRun call = RunProgram(SCRIPT_PROGRAM, {"call", file.string(), "paint"}, folder.path());
  // The interface variable is declared, init ran first, and the control's
  // own values are no undeclared names.
  EXPECT_NE(call.out.find("MESSAGE 2"), std::string::npos) << call.out;
  EXPECT_EQ(call.err.find("\"WIDTH\" is not declared"), std::string::npos) << call.err;
  // Lines count in the file, though the control joins the unit's lines.
  EXPECT_NE(call.err.find("broken: the compiler stopped at \"bogus\" (line 21)"), std::string::npos) << call.err;
  EXPECT_EQ(call.status, 1);
  ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", file.string()}, folder.path());
  EXPECT_EQ(run.err.find("UNIT"), std::string::npos) << run.err;
}

}  // namespace

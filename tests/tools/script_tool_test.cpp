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
       "has no jump target"},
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

}  // namespace

/*
 * Runs the script tool as a separate program on small scripts, pages and units written into a
 * temporary folder, and checks its exit status and what it prints. Each test writes its files with
 * TempFolder, then calls RunProgram with the "run" or "call" verb and that folder as the working
 * directory. It then looks for expected fragments in the error output or the standard output.
 * Status 0 means the script ran without a report, 1 means the tool named a problem, and 2 is what
 * "call" returns when given no file. Loops reuse one file name, so each case overwrites the script
 * of the case before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ogg_fixture.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

// One script and what the tool must say of it; the empty error marks the case that must run and
// print "MESSAGE 2".
struct Case {
  const char* what;
  const char* text;
  const char* error;  // a part of the error output; "" when it succeeds
};

TEST(ScriptTool, SaysWhatTheLanguagePassesOverAndFails) {
  TempFolder folder;
  // The step budget of 1000 is what stops the endless loop, and that case expects the text "1000
  // steps", so changing one means changing the other.
  folder.write("settings.ini", "script.step_budget = 1000\n");
  const Case cases[] = {
      {"a correct script", "var x : integer;\nbegin\nx := 2;\nshowmessage(x);\nend.\n", ""},
      {"an undeclared variable", "var x : integer;\nbegin\nx := y + 1;\nend.\n", "line 3: \"y\" is not declared"},
      {"an undeclared target", "begin\nz := 1;\nend.\n", "line 2: run block: the compiler stopped at \"z\""},
      {"an unterminated string", "var s : string;\nbegin\ns := \"abc;\nend.\n", "Unterminated string"},
      {"an unterminated string in a call", "begin\nshowmessage(\"abc);\nend.\n", "stopped at"},
      {"an IF in an IF", "var x : integer;\nbegin\nx := 1;\nif x = 1 then if x = 2 then x := 3;\nend.\n",
       "the IF \"x = 1 \" is not completed"},
      {"an endless loop", "var x : integer;\nbegin\nwhile x = 0 do begin x := 0; end;\nend.\n", "1000 steps"},
  };
  // Every case writes the same script.txt, so each run sees only its own text.
  for (const Case& c : cases) {
    auto file = folder.write("script.txt", c.text);
    // Only this test hands the settings file to the tool, through the GOREADER_SETTINGS variable;
    // the other tests run without it.
    ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", file.string()}, folder.path(), "",
                                {{"GOREADER_SETTINGS", (folder.path() / "settings.ini").string()}});
    // An empty error string selects the success branch; a failing case needs only a part of the
    // error output, not all of it.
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
  // The text is a std::string here, so that cases can be built by joining head with more lines.
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"a word the compiler cannot place in a routine", head + "  bogus := 3;\nend;\n\nbegin\n  P;\nend.\n",
       "line 7: P: the compiler stopped at \"bogus\""},
      {"a bad word that ends its line", "var x : integer;\nbegin\n  x := 1;\n  bogus\nend.\n",
       "line 4: run block: the compiler stopped at \"bogus\""},
      {"a misspelled THEN", "var x : integer;\nbegin\n  x := 1;\n  if x = 1 thn\n    x := 2;\nend.\n",
       "line 4: run block: IF without THEN"},
      {"a loop whose body is no BEGIN...END block",
       "var x : integer;\nbegin\n  while x < 3 do\n    x := x + 1;\n  showmessage(x);\nend.\n",
       "line 3: run block: the loop \"x < 3 \" has no BEGIN...END body, so the statement after it runs once, with no "
       "test"},
      {"a missing END in the run block",
       "var x : integer;\nbegin\n  while x < 3 do begin\n    x := x + 1;\n  showmessage(x);\nend.\n",
       "line 6: run block: a BEGIN has no END, so what follows it up to here runs inside it"},
      {"a missing END that takes the next routine in",
       head + "  while y < 3 do\n  begin\n    y := y + 1;\n  showmessage(y);\nend;\n\nprocedure Q;\nbegin\nend;\n",
       "line 13: P: a BEGIN has no END before this routine, which it takes in"},
      {"a run-time error",
       "procedure Q;\nvar d, x : integer;\nbegin\n  d := 0;\n  x := 10 div d;\nend;\n\nbegin\n  Q;\nend.\n",
       "line 5: Q: Division by zero"},
  };
  for (const auto& c : cases) {
    auto file = folder.write("script.txt", c.text);
    ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", file.string()}, folder.path());
    // Every case here is a mistake, so each run must end with status 1.
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.what << "\n" << run.err;
  }
}

// The language binds what a call gives and passes over the rest; a
// statement reads its arguments as names, up to the first ")".
TEST(ScriptTool, NamesCallsThatGiveOtherArgumentsThanTheRoutineTakes) {
  TempFolder folder;
  auto file =
      folder.write("script.txt",
                   "var t : integer;\nprocedure R(a, b : integer);\nbegin\n  showmessage(a);\nend;\n\n"
                   "function Add(a, b : integer) : integer;\nbegin\n  result := a + b;\nend;\n\n"
                   "begin\n  R(1, 2, 3);\n  R(1);\n  R(1, 2);\n  t := Add(1, 2, 3);\n  t := 2 * Add(Add(1, 2), t);\n"
                   "  SHOWMESSAGE(inttostr(t));\n  SHOWMESSAGE(t + 1);\n  SHOWMESSAGE(t);\nend.\n");
  ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", file.string()}, folder.path());
  // The script's lines run from 13, R(1, 2, 3), to 20, SHOWMESSAGE(t). Each faulty line is
  // reported in the same run, and any report makes the status 1.
  EXPECT_EQ(run.status, 1) << run.err;
  for (const char* says : {
           "ERROR: line 13: run block: R takes 2 arguments, the call gives 3: the arguments beyond them are dropped",
           "ERROR: line 14: run block: R takes 2 arguments, the call gives 1: the parameters left over keep their "
           "first values",
           "ERROR: line 16: run block: Add takes 2 arguments, the call gives 3",
           "ERROR: line 18: run block: SHOWMESSAGE reads its argument as a variable's name and ends it at the first "
           "\")\": \"inttostr(t)\" is read as \"inttostr(t\"",
           "ERROR: line 19: run block: SHOWMESSAGE reads its argument \"t + 1\" as a variable's name",
       })
    EXPECT_NE(run.err.find(says), std::string::npos) << says << "\n" << run.err;
  for (const char* clean : {"line 15", "line 17", "line 20", "not declared"})
    EXPECT_EQ(run.err.find(clean), std::string::npos) << clean << "\n" << run.err;

  // "call" takes the routine's name and its arguments as one string separated by commas; "1,2,3"
  // gives three values for a routine that takes two.
  ProgramRun call = RunProgram(SCRIPT_PROGRAM, {"call", file.string(), "Add", "1,2,3"}, folder.path());
  EXPECT_EQ(call.status, 1);
  EXPECT_NE(call.err.find("Add takes 2 argument(s), and \"1,2,3\" gives 3"), std::string::npos) << call.err;
  // Given no file, "call" is a usage error with status 2, and the hint tells how arguments are
  // written.
  ProgramRun usage = RunProgram(SCRIPT_PROGRAM, {"call"}, folder.path());
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("separated by commas"), std::string::npos) << usage.err;
}

// A page's script blocks are taken where the layout meets them: a routine
// laid out over lines is not found, and the tool says why.
TEST(ScriptTool, SaysWhyTheReaderFindsNoRoutineOfAPage) {
  TempFolder folder;
  // The procedure's header and body are on separate CRLF lines. The expected warning quotes them
  // joined with no blank ("procedure Show;var n"), which is why the tool advises a blank at the
  // end of the header's line.
  auto page = folder.write("page.txt",
                           "<TITLE>t</TITLE>\r\n<SCRIPT>\r\nprocedure Show;\r\nvar n : integer;\r\nbegin\r\n  n := 1;"
                           "\r\nend;\r\n</SCRIPT>\r\n<A HREF=\"RUN://Show\">show</A>\r\n");
  ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", page.string()}, folder.path());
  EXPECT_NE(run.err.find("WARNING: line 3: the reader takes no routine from \"procedure Show;var n"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("put a blank at the end of the header's line"), std::string::npos) << run.err;
  // The routine the reader did not take cannot be called either, so "call" fails with status 1.
  ProgramRun call = RunProgram(SCRIPT_PROGRAM, {"call", page.string(), "Show"}, folder.path());
  EXPECT_EQ(call.status, 1);
  EXPECT_NE(call.err.find("no verb \"Show\" exists"), std::string::npos) << call.err;
}

TEST(ScriptTool, LoadsAControlsUnitAsTheControlDoes) {
  TempFolder folder;
  auto file = folder.write("unit.pas",
                           "unit Counter;\ninterface\nvar\n  count : integer;\n\nimplementation\n"
                           "procedure init;\nbegin\n  count := 2;\nend;\n\n"
                           "procedure paint;\nbegin\n  RECTANGLE(0, 0, WIDTH, HEIGHT);\n  showmessage(count);\nend;\n\n"
                           "procedure broken;\nbegin\n  count := nothere + 1;\n  bogus\nend;\n");
  // Calling paint must first declare the interface variable and run init, which sets count to 2.
  // WIDTH and HEIGHT must count as the control's own values, not as undeclared names.
  ProgramRun call = RunProgram(SCRIPT_PROGRAM, {"call", file.string(), "paint"}, folder.path());
  // The interface variable is declared, init ran first, and the control's
  // own values are no undeclared names.
  EXPECT_NE(call.out.find("MESSAGE 2"), std::string::npos) << call.out;
  EXPECT_EQ(call.err.find("\"WIDTH\" is not declared"), std::string::npos) << call.err;
  // Lines count in the file, though the control joins the unit's lines.
  EXPECT_NE(call.err.find("line 21: broken: the compiler stopped at \"bogus\""), std::string::npos) << call.err;
  // The mistakes in broken still give status 1, though paint itself ran.
  EXPECT_EQ(call.status, 1);
  // Running the unit as a whole must give no error that mentions UNIT, so its "unit" header is
  // taken as a unit.
  ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", file.string()}, folder.path());
  EXPECT_EQ(run.err.find("UNIT"), std::string::npos) << run.err;
}

// A unit or a script file takes the members it names from its folder, as a
// page does: the sounds it plays by name are checked there.
TEST(ScriptTool, ChecksTheSoundsOfAUnitOrScriptInItsFolder) {
  TempFolder folder;
  // Only tone.ogg is in the folder; gone.ogg is the sound that must be missed.
  folder.write("tone.ogg", EncodeOggTone(8000, 8000, 1));
  const std::string click = "procedure Click;\nbegin\n  PLAYSOUND(\"tone.ogg\");\n  PLAYSOUND(\"gone.ogg\");\nend;\n";
  // The same Click routine is checked twice: inside a unit and as a plain script file.
  for (const auto& [name, text] :
       {std::pair<const char*, std::string>{"unit.pas", "unit U;\ninterface\nimplementation\n" + click},
        std::pair<const char*, std::string>{"script.txt", click}}) {
    auto file = folder.write(name, text);
    ProgramRun run = RunProgram(SCRIPT_PROGRAM, {"run", file.string()}, folder.path());
    EXPECT_EQ(run.status, 1) << name;
    // Sound names are reported in upper case.
    EXPECT_NE(run.err.find("Click: PLAYSOUND plays \"GONE.OGG\", which the book does not hold"), std::string::npos)
        << name << "\n"
        << run.err;
    // The sound that is in the folder must never be named.
    EXPECT_EQ(run.err.find("TONE.OGG"), std::string::npos) << name << "\n" << run.err;
  }
}

}  // namespace

/*
 * Checks how TScript turns Pascal-like script text into a flat list of exec points, each reduced
 * by Describe to a short string so that a whole compile compares as one vector. Compile and Block
 * run LoadText and then Compile on a fresh script and read Points in order. Other tests also read
 * the header, declared variables, parameter lists, the status stack and whether a BEGIN stayed
 * open. The targets in the expected strings read as 1-based positions in the same list: in "IF a
 * THEN x := 1; x := 2;" the cond at 1 goes to x:=1 at 2 when true and to x:=2 at 3 when false, and
 * 0 names no position.
 */
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "base/workcount.h"
#include "platform/fakes/fakedialogs.h"
#include "script/script.h"

namespace {

// A compact form of a point: kind, then condition and targets.
std::string Describe(const ExecPoint& p) {
  // Strips only leading and trailing blanks, so a text stored as " x " prints as "x" while blanks
  // inside it stay.
  auto trim = [](std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  // Statement text is printed untrimmed, and any kind not listed prints as "?" so an unexpected
  // point still shows up in a failed comparison.
  switch (p.kind) {
    case pointAssignment: return trim(p.text1) + ":=" + trim(p.text2);
    case pointConditional:
      return "cond(" + trim(p.text1) + ";" + std::to_string(p.target1) + "," + std::to_string(p.target2) + ")";
    case pointLoopTest:
      return "loop(" + trim(p.text1) + ";" + std::to_string(p.target1) + "," + std::to_string(p.target2) + ")";
    case pointMarker: return "marker";
    case pointStatement: return "do " + p.text1;
    case pointJump: return "jump(" + std::to_string(p.target1) + "," + std::to_string(p.target2) + ")";
    default: return "?";
  }
}

// Each call builds a new TScript, so nothing from an earlier compile reaches the result.
std::vector<std::string> Compile(const std::string& text) {
  TScript script;
  script.LoadText(text);
  script.Compile();
  std::vector<std::string> out;
  for (const ExecPoint& p : script.Points()) out.push_back(Describe(p));
  return out;
}

// A run block with the variable x, so that "x := n" is an assignment.
std::vector<std::string> Block(const std::string& body) { return Compile("VAR x: integer; BEGIN " + body + " END;"); }

using Points = std::vector<std::string>;

// In the ELSE case the jump at 3 leaves the THEN branch for the marker at 6, and the cond's false
// target 4 is the marker before x:=2. REPEAT tests at its end: true goes on to the marker at 4,
// false goes back to the marker at 1.
TEST(Compiler, ResolvesIfElseWhileRepeatIntoJumps) {
  struct Case {
    const char* body;
    Points points;
  } cases[] = {
      {"IF a THEN x := 1; x := 2;", {"cond(a;2,3)", "x:=1", "x:=2"}},
      {"IF a THEN x := 1 ELSE x := 2; x := 3;",
       {"cond(a;2,4)", "x:=1", "jump(6,0)", "marker", "x:=2", "marker", "x:=3"}},
      {"IF a THEN BEGIN x := 1 END; x := 2;", {"cond(a;2,5)", "marker", "x:=1", "jump(0,0)", "x:=2"}},
      {"REPEAT x := 1; UNTIL c; x := 2;", {"marker", "x:=1", "cond(c;4,1)", "marker", "x:=2"}},
      {"WHILE c DO BEGIN x := 1 END; x := 2;", {"loop(c;2,5)", "marker", "x:=1", "jump(1,0)", "marker", "x:=2"}},
      {"IF a THEN x := 1; IF b THEN x := 2; x := 3;", {"cond(a;2,0)", "x:=1", "cond(b;4,5)", "x:=2", "x:=3"}},
      {"IF a THEN x := 1 ELSE IF b THEN x := 2 ELSE x := 3; x := 4;",
       {"cond(a;2,4)", "x:=1", "jump(10,0)", "marker", "cond(b;6,8)", "x:=2", "jump(10,0)", "marker", "x:=3", "marker",
        "x:=4"}},
      {"WHILE c DO x := 1;", {"loop(c;0,0)", "x:=1"}},
      {"IF a THEN EXIT; x := x;", {"cond(a;2,3)", "do EXIT", "x:=x"}},
      {"FOR x := 1 TO 3;", {"x:=1 TO 3"}},
      {"123 x := 1;", {"x:=1"}},
      {"x := \"a;b\"; x := 2;", {"x:=\"a;b\"", "x:=2"}},
      {"x := send; x := 2;", {"x:=send", "x:=2"}},
  };
  // The body is streamed after a failed comparison to tell which case broke.
  for (const Case& c : cases) EXPECT_EQ(Block(c.body), c.points) << c.body;
}

// An unknown word keeps only the points before it, and the PROGRAM and FUNCTION texts here yield
// no points at all.
TEST(Compiler, ReadsCommentsAndStopsWhereNoWordFits) {
  struct Case {
    const char* text;
    Points points;
  } cases[] = {
      {"VAR x: integer; BEGIN { note } x := 1; (* note *) x := 2; END;", {"x:=1", "x:=2"}},
      {"VAR x: integer; BEGIN // note\n x := 1; END;", {"x:=1"}},
      // Directly before a lone line break the comment runs on to the end of the next line.
      {"VAR x: integer; BEGIN //\n x := 1;\n x := 2; END;", {"x:=2"}},
      {"VAR x: integer; BEGIN x := 1; unknownword; x := 2; END;", {"x:=1"}},
      {"PROGRAM p; BEGIN x := 1; END;", {}},
      {"FUNCTION f: CHAR; BEGIN result := 1; END;", {}},
      {"VAR x: integer; BEGIN x:= 1; x := 2; END;", {"x:=2"}},  // a target against ":=" takes the next ":="
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(c.text), c.points) << c.text;
}

// A scanner error ends the compile with the points read so far and shows two boxes: first the text
// from where the scan failed, here "ab; ..." after the 12, then the whole text.
TEST(Compiler, EndsAtAScannerErrorShowingItOnce) {
  RecordingDialogs dialogs;
  // The guard sends dialog calls to the recording fake for this test's scope.
  ScopedService<DialogService> guard(dialogs);
  EXPECT_EQ(Compile("VAR x: integer; BEGIN x := 1; 12ab; x := 2; END;"), (Points{"x:=1"}));
  EXPECT_EQ(dialogs.boxTexts(),
            (std::vector<std::string>{"ab; x := 2; END;", "VAR x: integer; BEGIN x := 1; 12ab; x := 2; END;"}));
  // The second text also stops after x := 1, yet the count stays at the first compile's two calls,
  // so this compile shows no box.
  EXPECT_EQ(Compile("VAR x: integer; BEGIN x := 1; a.1; x := 2; END;"), (Points{"x:=1"}));
  EXPECT_EQ(dialogs.calls.size(), 2u);
}

TEST(Compiler, ReadsRoutineHeadersAndDeclarations) {
  TScript script;
  script.LoadText(
      "function Max(a, b: integer; var r: real; L: array[3] of string): integer; var i, j: integer; s: string; "
      "M: array[2,3] of real; k: integer; q: whatever; begin result := a; end;");
  script.Compile();
  std::string name, params;
  std::uint8_t kind = 0;
  EXPECT_EQ(script.GetHeader(name, params, kind), 1);
  EXPECT_EQ(name, "Max");
  // Each parameter adds a letter and a name, each followed by ";": the var parameter r is marked
  // G, the others L, and the array keeps its size as L[3].
  EXPECT_EQ(params, "L;a;L;b;G;r;L;L[3];");
  EXPECT_EQ(kind, blockFunctionInteger);
  std::string value;
  TVars& vars = script.OwnVariables();
  // result takes the function's return type, integer here.
  EXPECT_EQ(vars.GetValue("result", value), kindInteger);
  EXPECT_EQ(vars.GetValue("r", value), kindReal);
  EXPECT_EQ(vars.GetValue("L[0]", value), kindStringArray);
  EXPECT_EQ(vars.GetValue("j", value), kindInteger);
  EXPECT_EQ(vars.GetValue("s", value), kindString);
  // ArrayY gives the second size of M, declared as [2,3].
  EXPECT_EQ(vars.ArrayY("M"), 3);
  EXPECT_EQ(vars.GetValue("q", value), kindInteger);  // an unknown type keeps the previous one
  // a, b and L count as value parameters and r as the one name parameter, matching the L and G
  // marks above.
  EXPECT_EQ(script.ValueParameters().Count(), 3);
  EXPECT_EQ(script.NameParameters().Count(), 1);
  // Compiling again changes nothing.
  script.Compile();
  EXPECT_EQ(script.OwnVariables().Count(), vars.Count());
  EXPECT_EQ(script.Points().size(), 1u);
  // After an array, an unknown type is that array type, without sizes.
  TScript bad;
  bad.LoadText("VAR A: array[2] of real; q: whatever; BEGIN END;");
  EXPECT_THROW(bad.Compile(), EConvertError);
}

// Long lists of names, of variables and of a routine's parameters in one
// group or in many, are taken apart reading their text a few times over,
// not once for every name.
TEST(Compiler, TakesLongNameListsApartInLinearWork) {
  // With 20,000 names each text runs past 100,000 bytes, so rescanning the list once per name
  // would go far past the bound of 16 bytes of work per byte of text.
  constexpr int kNames = 20'000;
  std::string vars = "VAR ", oneGroup, groups;
  for (int k = 0; k < kNames; ++k) {
    const std::string name = "v" + IntToStr(k);
    vars += name + ",";
    oneGroup += (k == 0 ? "" : ",") + name;
    groups += (k == 0 ? "" : "; ") + name + ": integer";
  }
  // All the names share w's group, so each of v0 to v19999 is declared integer along with w.
  vars += "w: integer; BEGIN END;";
  for (const std::string& text :
       {vars, "procedure p(" + oneGroup + ": integer); begin end;", "procedure p(" + groups + "); begin end;"}) {
    SCOPED_TRACE(text.substr(0, 40));
    TScript script;
    script.LoadText(text);
    // The counter is reset after LoadText so that only Compile's byte moves and searches are
    // measured.
    ThreadWorkCount() = {};
    script.Compile();
    EXPECT_LT(ThreadWorkCount().BytesMoved + ThreadWorkCount().BytesSearched, 16 * text.size());
    std::string value;
    // Looking up the last name checks that the list was read to its end.
    EXPECT_EQ(script.OwnVariables().GetValue("v" + IntToStr(kNames - 1), value), kindInteger);
  }
}

TEST(Compiler, ReadsCallAndIndirectionStatements) {
  TScript script;
  script.SetIsFunction([](const std::string& w) { return w == "Refresh"; });
  script.LoadText("BEGIN foo(a, \"x)\"); @s1.RunMethod(s); Refresh; CLOSE; x.y(1) END;");
  script.Compile();
  std::vector<std::string> texts;
  for (const ExecPoint& p : script.Points()) texts.push_back(p.text1);
  // Each statement keeps its whole text: the ")" inside the quoted string does not close foo's
  // call early, and an @ prefix or a dotted call stays in one piece.
  EXPECT_EQ(texts, (std::vector<std::string>{"foo(a, \"x)\")", "@s1.RunMethod(s)", "Refresh", "CLOSE", "x.y(1)"}));
}

// A second Compile on the same script ends with a larger status stack than the first, so the stack
// is not emptied between compiles.
TEST(Compiler, KeepsTheStatusStackBetweenCompiles) {
  TScript script;
  script.LoadText("BEGIN WHILE c DO WHILE d DO x(1); END;");
  script.Compile();
  std::size_t after = script.StatusStackSize();
  script.Compile();
  EXPECT_GT(script.StatusStackSize(), after);
}

}  // namespace

// "END." in any case ends a program, also where the text's end cuts it off
// (a page's joined lines); a BEGIN it leaves inside stays open.
TEST(Compiler, TellsWhetherTheTextLeftABeginOpen) {
  // SEND. is not END., so its BEGIN stays open; END. counts in either case, with or without a line
  // break after it.
  struct Case {
    const char* text;
    bool open;
  } cases[] = {
      {"VAR x: integer; BEGIN x := 1; END;", false},
      {"VAR x: integer; BEGIN x := 1; end.\n", false},
      {"VAR x: integer; BEGIN x := 1; END.\n", false},
      {"VAR x: integer; begin x := 1; end.", false},
      {"VAR x: integer; BEGIN x := 1; END.", false},
      {"VAR x: integer; BEGIN WHILE x < 3 DO BEGIN x := x + 1; END.\n", true},
      {"VAR x: integer; BEGIN x := 1;", true},
      {"VAR x: integer; BEGIN x := 1; SEND.", true},
  };
  // Each case gets its own script, since the status stack carries over between compiles on one
  // script.
  for (const Case& c : cases) {
    TScript script;
    script.LoadText(c.text);
    script.Compile();
    EXPECT_EQ(script.CompileLeftBlockOpen(), c.open) << c.text;
  }
}

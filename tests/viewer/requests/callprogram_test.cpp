// The program that runs a call text: parameters bound through a VAR
// section, text literals between percent signs, and declarations that give
// nothing safe to run.
#include "viewer/requests/callprogram.h"

#include <gtest/gtest.h>

#include "base/limits/pagelimits.h"
#include "base/sysutils.h"

TEST(CallProgram, BindsTheArgumentsToTheDeclaredParameters) {
  struct Case {
    const char* call;
    const char* params;
    const char* program;
  } cases[] = {
      {"f(1,2,%x y%)", "a, b: integer; s: string",
       " VAR  B,A : integer;  S : string;  begin  A := 1; B := 2; S := \"x y\"; f(A,B,S); end;"},
      {"Go(5,%hello%)", "a: integer; s: string",
       " VAR  A : integer;  S : string;  begin  A := 5; S := \"hello\"; Go(A,S); end;"},
      // One value without a comma serves every parameter.
      {"g(1)", "var a: integer; b: integer", " VAR  A : integer;  B : integer;  begin  A := 1; B := 1; g(A,B); end;"},
      // A blank after the comma keeps the percent signs: the program then
      // does not compile.
      {"f(1, 2, %x y%)", "a, b: integer; s: string",
       " VAR  B,A : integer;  S : string;  begin  A := 1; B := 2; S :=  %x y%; f(A,B,S); end;"},
      // The list ends at its first ")".
      {"h(%a(b%)c)", "s: string", " VAR  S : string;  begin  S := \"a(b\"; h(S); end;"},
      {"r(2.5)", "x: real", " VAR  X : real;  begin  X := 2.5; r(X); end;"},
      // A routine without parameters is called plainly.
      {"p()", "", "begin p; end; "},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildCallProgram(c.call, c.params).value_or("none"), c.program) << c.call;
}

// The last argument serves every parameter left, so the program grows with
// their product: one past the longest text a script may make is refused,
// whatever the length of the call text itself.
TEST(CallProgram, AProgramLongerThanAScriptTextIsRefused) {
  const std::string call = "f(" + std::string(limits::kTextLength / 4, '1') + ")";
  EXPECT_TRUE(BuildCallProgram(call, "a, b, c: integer").has_value());
  EXPECT_THROW(BuildCallProgram(call, "a, b, c, d, e: integer"), EConvertError);
}

TEST(CallProgram, ParametersLeftWithoutATypeRunNothing) {
  EXPECT_EQ(BuildCallProgram("f(1)", "a: word"), std::nullopt);
  EXPECT_EQ(BuildCallProgram("f(1,2)", "a, b"), std::nullopt);
}

TEST(CallProgram, NamesAndPlainCalls) {
  EXPECT_EQ(CallName("go(1)"), "go");
  EXPECT_EQ(CallName("stopalltimer"), "stopalltimer");
  EXPECT_FALSE(HasArgumentList("stopalltimer"));
  EXPECT_EQ(PlainCallProgram("stopalltimer"), "begin stopalltimer; end; ");
}

#include <gtest/gtest.h>

#include "script/engine_comparison.h"
#include "script/script_generator.h"

namespace {

using engine_comparison::Compare;
using engine_comparison::ScriptGenerator;

TEST(EngineComparison, BothEnginesAgreeOnGeneratedPrograms) {
  int compared = 0;
  for (std::uint64_t seed = 1; seed <= 600; ++seed) {
    ScriptGenerator generator(seed);
    std::string text = generator.Program();
    std::string difference = Compare(text);
    ASSERT_EQ(difference, "") << "seed " << seed << "\n" << text;
    ++compared;
  }
  EXPECT_EQ(compared, 600);
}

TEST(EngineComparison, BothEnginesAgreeOnGeneratedExpressions) {
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    ScriptGenerator generator(seed * 7919);
    std::string text = "begin w := " + generator.Expression(4) + "; end;";
    ASSERT_EQ(Compare(text), "") << "seed " << seed << "\n" << text;
  }
}

// Texts where a value put into the token text changes how it is cut, where
// an index value is no plain word, and where compiles must not be reused.
TEST(EngineComparison, BothEnginesAgreeOnTheHardCases) {
  const char* texts[] = {
      "begin w := hostA() + 1; end;",                          // 3-1 put in as one token
      "begin w := strtoint(\"3-1\") + chr(34) + \"x\"; end;",  // a lone quote joins tokens
      "begin w := chr(34) + chr(34) + s; w := w + chr(59); end;",
      "begin w := h2(1) * 2; w := Obj.Method(\"a;b\") + 1; end;",
      "begin IA[strtoint(\"1;2\")] := 5; w := IA[chr(34)]; end;",
      "begin SA[1] := \"a\"; w := SA[SA[1]]; w := SA[\"1\"]; w := IA[-1]; w := IA[hostA()]; end;",
      "begin IA[IA[IA[2]]] := 1; w := RA[IA[2] - 6, IA[1]]; w := IA[ 2 ]; w := IA{2} + IA[2]; end;",
      "begin w := NOT(RA[i,1]); w := f(IA[1], IA[2]); end;",
      "begin s[1] := 1 <= \"\"\"; SA[a] := abs(\"[1]\"); end;",
      "begin w := \"[\" + s + \"]\"; s[2] := \"z\"; w := s[2] + s[9]; end;",
      "begin w := 1/200000; w := w + 1; w := 1E15 + 1; w := 0.1 + 0.2; end;",
      "begin w := NOT(x); w := NOT (x); w := x AND NOT NOT x; w := AND x; w := = 1; end;",
      "begin while true do begin end; end;",
      "begin if a then b := 1; if c then b := 2; b := 3; end;",
      "begin while c do while d do x(1); end;",
      "begin 12ab; end;",
      "var z: array[2] of real; q: whatever; begin end;",
      "begin w := copy(s,1,length(t)); end;",
      "begin w := \"abc; end;",
      "begin w := (1 + 2; end;",
      "begin w := A[1; end;",
      "begin @w := 1; k := 5; w := Host.Value + Host.Count; end;",
      "begin showmessage(\"\xD6\xD0\xCE\xC4\"); w := uppercase(\"a\xD5\x66\"); end;",
      "procedure p(var v: integer); begin v := v + max; end; begin p(a); end;",
  };
  for (const char* text : texts) EXPECT_EQ(Compare(text), "") << text;
}

// Every call of a routine starts from a fresh copy, however the calls before
// it ended: arrays empty, no result kept, name parameters bound anew.
TEST(EngineComparison, BothEnginesStartEveryRoutineCallAfresh) {
  const char* texts[] = {
      "function g(n: integer): integer; var q: array[3] of integer; begin w := q[1]; q[1] := n; "
      "if n > 1 then result := n + g(n - 1); end; begin a := g(3); b := g(0); c := g(2); k := g(0); end;",
      "procedure p(var v: integer); begin v := v + 1; end; begin p(a); p(b); p(a); p(k); end;",
      "function f(var v: integer; u: integer): integer; var s: string; begin s := s + \"x\"; w := s; v := v + u; "
      "result := v; end; begin a := f(b, 1); c := f(c, f(a, 2)); i := f(i, 3); end;",
      "procedure m(n: integer); var z: array[2] of integer; begin z[2] := z[2] + n; w := z[2]; "
      "if n > 0 then inc(MaxInt); end; begin m(0); m(1); end;",
      "procedure m(n: integer); var z: array[2] of integer; begin w := z[2]; z[2] := n; end; begin m(4); m(5); end;",
  };
  for (const char* text : texts) EXPECT_EQ(Compare(text), "") << text;
}

}  // namespace

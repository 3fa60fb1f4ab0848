/*
 * Runs the reference and fast script engines on the same texts and expects identical traces.
 * Compare returns the first differing trace line, or an empty string when the runs agree. The
 * texts are generated programs, generated expressions and hand-picked hard cases.
 */
#include <gtest/gtest.h>

#include "engine_comparison.h"
#include "script_generator.h"

namespace {

using engine_comparison::Compare;
using engine_comparison::ScriptGenerator;

TEST(EngineComparison, BothEnginesAgreeOnGeneratedPrograms) {
  int compared = 0;
  // Seeds are fixed, so a failure can be reproduced. ASSERT stops at the first seed that differs
  // and prints its program.
  for (std::uint64_t seed = 1; seed <= 600; ++seed) {
    ScriptGenerator generator(seed);
    std::string text = generator.Program();
    std::string difference = Compare(text);
    ASSERT_EQ(difference, "") << "seed " << seed << "\n" << text;
    ++compared;
  }
  // Confirms that the loop really compared every one of the 600 seeds.
  EXPECT_EQ(compared, 600);
}

TEST(EngineComparison, BothEnginesAgreeOnGeneratedExpressions) {
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    ScriptGenerator generator(seed * 7919);
    // Assigning the expression to w puts its value into the dumped globals, where both engines'
    // results are compared.
    std::string text = "begin w := " + generator.Expression(4) + "; end;";
    ASSERT_EQ(Compare(text), "") << "seed " << seed << "\n" << text;
  }
}

// Texts where a value put into the token text changes how it is cut, where
// an index value is no plain word, and where compiles must not be reused.
TEST(EngineComparison, BothEnginesAgreeOnTheHardCases) {
  const char* texts[] = {
      "begin w := hostA() + 1; end;",                       // 3-1 put in as one token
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
  // EXPECT rather than ASSERT, so every hard case is tried and reported even after one of them
  // fails.
  for (const char* text : texts) EXPECT_EQ(Compare(text), "") << text;
}

}  // namespace

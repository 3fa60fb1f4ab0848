#include <gtest/gtest.h>

#include "script/engine_comparison.h"
#include "script/script_generator.h"

namespace {

using engine_comparison::Compare;
using engine_comparison::Host;
using engine_comparison::ScriptGenerator;

// Each text, with the recording host and with no host at all.
template <std::size_t N>
void ExpectAgreementWithEitherHost(const char* const (&texts)[N], std::int64_t stepLimit = 5000) {
  for (const char* text : texts) {
    EXPECT_EQ(Compare(text, stepLimit), "") << text;
    EXPECT_EQ(Compare(text, stepLimit, Host::None), "") << text;
  }
}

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
      // A call whose name holds an index list goes out with the list's value.
      "begin w := s[7]X(3); i := 2; w := s[i]MODord(3) + s[i+1]Y(i); end;",
  };
  for (const char* text : texts) EXPECT_EQ(Compare(text), "") << text;
}

// Numbers kept as numbers print as the reference writes them, at the edges
// of whole numbers, of the exponent form and of 32-bit integers.
TEST(EngineComparison, BothEnginesAgreeOnNumbersAtTheEdges) {
  const char* texts[] = {
      "begin a := 999999999999999; b := a + 1; c := 0 - a - 1; w := b + 0; w := \"\" + b + c; end;",
      "begin a := 1E15 - 1; w := a; r := 0.5 * 2; w := r + \"x\"; w := 1E14 * 10; w := -1E14 * 10; end;",
      "begin a := 0 * -1; w := a; w := \"\" + a; w := -(0); w := 0 - 0; r := -5 * 0; w := r; end;",
      "begin w := 1/3*3; w := 0.1 + 0.2; w := 0.00001 * 1; w := 0.000009 * 1; w := 10 / 4; end;",
      "begin a := 2147483647; w := a + 1; w := a MOD 10; w := (a + 1) MOD 10; w := a DIV -1; end;",
      "begin a := 0 - 2147483647 - 1; w := a DIV -1; end;",
      "begin a := 0 - 2147483647 - 1; w := a MOD 7; w := NOT a; w := a AND 255; end;",
      "begin s := 5; t := 007; w := s + 1; w := t + 1; x := 1; w := x; i := 2.50; w := i + 1; end;",
      "begin a := 3; s := a; w := s; w := a = \"3\"; w := a < 10; w := \"3\" = a; k := a; end;",
      "begin a := 5; b := a * 2; w := b; c := b - 10; w := c; if c = 0 then w := \"zero\"; a := a; end;",
      "begin r := 1E300 * 1E300; end;",
      "begin a := 7; w := a / 0; end;",
      "begin a := 4; w := a; w := w + 1; w := a + w; w := inttostr(a) + a; w := length(a); end;",
  };
  ExpectAgreementWithEitherHost(texts);
}

// A name is found without regard to case (the first declared answers); a
// double-byte character makes a name no plain name.
TEST(EngineComparison, BothEnginesAgreeOnNamesDifferingInCaseOrGbk) {
  const char* texts[] = {
      "begin Total := 3; total := 4; TOTAL := Total + total; w := tOtAl; end;",
      "var Q, q: integer; begin q := 1; Q := 2; w := q + Q; a := Q; end;",
      "var Zz: string; zZ: integer; begin zz := 5; w := ZZ + 1; w := zZ; end;",
      "begin w := g\xC3\xFB + 1; w := G\xC3\xFB; w := g\xC3\xFB\xC3\xFB; w := g + 1; end;",
      "begin a := A + 1; A := a + 1; w := A; w := a; I := 5; w := i * I; end;",
      "function Twice(N: integer): integer; begin result := n * 2; RESULT := Result + 1; end; "
      "begin a := twice(3); b := TWICE(a); w := Twice(b); end;",
  };
  ExpectAgreementWithEitherHost(texts);
}

// A built-in reads as many pieces of its argument list as it takes: lists
// with more or fewer pieces, empty pieces, pieces that are no plain operand
// (operators, index lists, host names, negative numbers), literals holding
// commas and semicolons, calls nested in pieces, inside routines with
// VAR parameters.
TEST(EngineComparison, BothEnginesAgreeOnTheArgumentListsOfBuiltIns) {
  const char* texts[] = {
      "begin w := copy(s, 1, 2, 3); w := pos(\"b\"); w := copy(s, , 2); w := copy(s, 1, 2,); w := copy(s); end;",
      "begin w := pos(a + b, s); w := copy(s, a - 1, b * -1); w := copy(s, -1 + 3, 2); w := pos(-1, s); end;",
      "begin w := copy(s, IA[2] - 6, IA[2]); w := pos(SA[1], \"xoney\"); w := copy(SA[a - 1], 1, 2); end;",
      "begin w := copy(Host.Value, 1, Host.Count); w := pos(Host.Value, s) + length(Host.Value); end;",
      "begin w := copy(\"a,b;c\", 2, 3); w := pos(\";\", \"x;y\"); w := getheadstring(\"a;b\", \";\"); end;",
      "begin w := pos(\",\", s) + length(copy(s, (pos(\",\", s) + 1), 3)); w := copy(copy(s, 2, 9), 1, (a)); end;",
      "begin w := rgbtocolor(a, b, 3); w := messagebox(\"m\", t, 1); w := deleteleading(s, \",\"); end;",
      // A list text long enough to be charged.
      "begin w := copy(s, a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a - 38, b + 5); "
      "end;",
      "function f(var v: string; var n: integer): string; begin result := copy(v, n, 2) + pos(\"b\", v); end; "
      "begin w := f(s, a); w := f(\"abc\", 2); w := f(t, b); end;",
  };
  ExpectAgreementWithEitherHost(texts);
}

// By-name parameters rewrite the copy's texts; recursion makes fresh copies
// of a routine at every level, down to the nesting limit.
TEST(EngineComparison, BothEnginesAgreeOnNameParametersAndRecursion) {
  const char* texts[] = {
      "procedure bump(var v: integer); begin v := v + 1; end; begin bump(a); bump(A); w := bump(a); a := a; end;",
      "function swap(var p: integer; var q: integer): integer; begin result := p; p := q; q := result; end; "
      "begin a := 1; b := 2; w := swap(a, b); swap(a, b); end;",
      "function f(var v: integer): integer; begin result := v * 10; end; begin w := f(a) + f(3); w := f(a + 1); end;",
      "function fib(n: integer): integer; begin if n < 2 then result := n else result := fib(n - 1) + fib(n - 2); "
      "end; begin a := fib(15); w := fib(-1); end;",
      "function even(n: integer): boolean; begin if n = 0 then result := true else result := odd(n - 1); end; "
      "function odd(n: integer): boolean; begin if n = 0 then result := false else result := even(n - 1); end; "
      "begin x := even(10); w := odd(7); end;",
      "function deep(n: integer): integer; begin result := deep(n + 1); end; begin a := deep(0); end;",
      "function s(n: integer): string; begin if n > 0 then result := s(n - 1) + inttostr(n) else result := \"\"; "
      "end; begin w := s(12); end;",
      "function g(a, b: integer; c: string): string; begin result := c + a + b; end; "
      "begin w := g(1, 2, \"x\"); w := g(\"a,b\", -3, 4); w := g(1.50, \"\", TRUE); w := g(1E-6, 2); "
      "w := g(strtoint(\"-2.50\"), strtoint(\"1,2\"), 3); w := g(strtoint(\" 7\"), uppercase(\"q\"), 0); end;",
      "procedure p(n: integer; m: string); begin w := w + n + m; end; "
      "begin w := \"\"; i := strtoint(\"-2.50\"); p(i, s); p(a, t); r := 0.5; p(r, i); p(k); "
      "s := \"x,y\"; p(s, i); p(1, s); t := \"(\"; p(t, t); end;",
  };
  ExpectAgreementWithEitherHost(texts, 100000);
}

// VAR parameters put the texts of their arguments in place of their names,
// one parameter after the other: texts of every kind, from expressions,
// statements and the host; names that begin or end other names or words,
// stand in quoted text or beside double-byte characters, are keywords or
// targets; texts that hold or complete a later parameter's name; texts too
// long for an expression; recursion.
TEST(EngineComparison, BothEnginesAgreeOnVarParametersOfEveryKind) {
  const char* texts[] = {
      // Every type, with values that are strings (with commas, semicolons,
      // double-byte text or nothing), numbers, negative numbers, reals and
      // truth values.
      "function show(var st: string; var n: integer; var rr: real; var bb: boolean): string; "
      "begin result := st + \"|\" + n + \"|\" + rr + \"|\" + bb; if bb then n := n + 1; st := st + \"!\"; "
      "w := w + st + n; end; "
      "begin s := \"ab,c;d\"; a := 2; r := 1.5; x := TRUE; w := show(s, a, r, x); t := show(\"\", -3, 0.5, FALSE); "
      "show(s, a, r, x); t := t + show(\"\xD6\xD0\xCE\xC4\", 7, 2, true) + show(t, b, 1E-6, x); end;",
      "function first(var L: array[3] of string; var n: integer): string; begin result := L[1] + L[n] + n; "
      "L[2] := \"z\"; end; begin w := first(SA, 1); w := w + first(s, a); end;",
      // An array's name holds its sizes, which a text put in before may
      // complete.
      "function arr(var v: integer; var L: array[3] of string): string; begin result := L[v] + L[1]; end; "
      "begin w := arr(3, \"q\") + arr(2, \"q\"); end;",
      // Names that begin or end other names, and words that end with a name.
      "function pre(var n: integer; var nn: integer; var x: string): string; "
      "begin result := n + nn + max + x + xn + nx + ax; w := n + nnn; end; "
      "begin w := pre(1, 22, \"q\"); w := pre(a, b, s) + pre(5, 6, \"n nn x\"); end;",
      "function ab(var b: string; var a: string): string; begin result := ab + a + b; end; "
      "begin w := ab(\"x\", \"y\") + ab(5, 6) + ab(\"x\", 6) + ab(5, \"y\"); end;",
      // Names in quoted text.
      "function qw(var n: integer): string; begin result := \"(n)\" + n + \"n\"; end; begin w := qw(4) + qw(0); end;",
      "function qs(var who: string): string; begin result := \"who: \" + who; w := (\"who: \" + who); end; "
      "begin w := qs(\"me\"); t := qs(s); s := qs(\"\"); end;",
      "function eq(var s1: string): string; begin result := s1\"x\" + s1\"\"; end; "
      "begin w := eq(\"\"); t := eq(\"a\"); s := eq(3); end;",
      // Control bytes written in the text.
      "function mk(var n: integer; var q: string): string; begin result := n + x\x01"
      "0\x02 + \"\x03"
      "1\x04\" + q; end; "
      "begin w := mk(5, \"a\"); end;",
      // Names beside double-byte characters, and a lead byte that takes the
      // name's first letter.
      "function gb(var n: integer; var s2: string): string; begin result := \"\xD6\xD0\" + s2 + n\xD6\xD0; "
      "w := \xD6\xD0n + \x81n + s2; end; begin w := gb(3, \"\xC3\xFB\xD7\xD6\") + gb(4, s); end;",
      // A text that holds, ends or completes a later parameter's name.
      "function chain(var a1: string; var b: string): string; begin result := a1 + b + a1b; end; "
      "begin w := chain(\"b\", \"c\") + chain(\"xb\", \"c\") + chain(\"B;b\", \"c\") + chain(\"bc\", 1); end;",
      "function tf(var f: boolean; var e: integer): string; begin result := f + e; end; "
      "begin w := tf(TRUE, 4) + tf(4, TRUE); end;",
      "function vx(var v: integer; var x1: integer): string; begin result := xv + x1; end; "
      "begin w := vx(1, 5) + vx(2, 5); end;",
      "function rv(var v: real; var n2: integer): string; begin result := nv + n2; end; "
      "begin w := rv(2.5, 6) + rv(3, 6); end;",
      // A number that begins with a point ends a name before it.
      "function dot(var v: real; var a: integer): string; begin result := av + a; end; "
      "begin r := .5; w := dot(r, 7); t := dot(1.5, 7); end;",
      // Negative numbers: a minus beside a word is an operator.
      "function neg(var n: integer; var m: integer): string; begin result := xn + n + m * n + m; x := n; end; "
      "begin w := neg(-1, 2) + neg(-0, -2); end;",
      // Targets, statements and keywords as names.
      "procedure tg(var v: integer; var exit: integer); begin v := v + 1; inc(v); exit; w := \"after\"; end; "
      "begin a := 1; tg(a, b); tg(3, 4); end;",
      "function kw(var not: integer; var mod: integer): integer; begin result := not + mod; w := not mod 2; end; "
      "begin w := kw(5, 3); end;",
      // Index lists, in brackets and in braces.
      "function ix(var n: integer; var st: string): string; begin result := SA[n] + IA{n} + st[n] + RA{n,1}; "
      "IA[n] := n; IA{n} := 2; end; begin SA[1] := \"one\"; IA[1] := 7; w := ix(1, \"abc\") + ix(2, s) + ix(TRUE, t); "
      "end;",
      // One routine called with texts of different kinds.
      "function sh(var v: string): string; begin result := \"\" + v + v + xv; end; "
      "begin w := sh(\"a\") + sh(5) + sh(TRUE) + sh(\"\") + sh(1.5) + sh(s) + sh(\"a\") + sh(6); end;",
      // Nested calls handing their parameters on, and recursion.
      "function field(var rec: string; n: integer): string; var p: integer; begin p := pos(\";\", rec); "
      "if n > 1 then result := field(copy(rec, (p + 1), 99), (n - 1)) else result := copy(rec, 1, (p - 1)); end; "
      "function both(var rec: string; var sep: string): string; begin result := field(rec, 1) + sep + field(rec, 3); "
      "end; begin w := both(\"a;bb;ccc;\", \", \"); s := \"n;1;\"; t := both(s, s); end;",
      "function rev(var st: string; var n: integer): string; begin if n <= 0 then result := \"\" "
      "else result := copy(st, n, 1) + rev(st, (n - 1)); end; begin w := rev(\"abcdef\", 6); a := 3; s := \"xyz\"; "
      "w := w + rev(s, a); end;",
      // A text too long for an expression where it is put in.
      "function big(var v: string): string; begin result := v + v; end; "
      "begin s := \"ab\"; i := 0; while i < 15 do begin s := s + s; i := i + 1; end; w := length(big(s)); end;",
      "function er(var n: integer): integer; begin result := n * \"x\"; end; begin w := er(3); end;",
  };
  ExpectAgreementWithEitherHost(texts, 100000);
}

// Without host hooks the fast engine reads and writes globals directly.
TEST(EngineComparison, BothEnginesAgreeWithoutAHost) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    std::string text = ScriptGenerator(seed * 104729).Program();
    ASSERT_EQ(Compare(text, 5000, Host::None), "") << "seed " << seed << "\n" << text;
  }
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

// A text that grows beyond the limit, by joining or by a built-in that
// lengthens it, ends the script with the same error on both engines; the
// text made before stays.
TEST(EngineComparison, BothEnginesEndTextsBeyondTheLimit) {
  const char* texts[] = {
      "begin s := \"ab\"; i := 0; while i < 25 do begin s := s + s; i := i + 1; end; end;",
      "begin s := \" \"; i := 0; while i < 23 do begin s := s + s; i := i + 1; end; "
      "w := replaceblank(s); i := 99; end;",
  };
  // Without a step limit: the work of making the long texts would end them
  // first.
  for (const char* text : texts) {
    const engine_comparison::Run reference = engine_comparison::RunText(ScriptEngine::Reference, text, 1, 0);
    const engine_comparison::Run fast = engine_comparison::RunText(ScriptEngine::Fast, text, 1, 0);
    bool ended = false;
    for (const std::string& line : fast.trace) ended = ended || line.find("a script may make") != std::string::npos;
    EXPECT_TRUE(ended) << text;
    EXPECT_EQ(engine_comparison::Difference(reference, fast), "") << text;
  }
}

}  // namespace

namespace {

// Work on texts longer than a step covers is charged alike by both engines
// (the harness compares the steps each spent), whether the run ends or a
// step limit stops it part way: joins written out again, comparisons where
// the texts stand and through operands, built-ins, index values, host and
// routine calls, statements.
TEST(EngineComparison, BothEnginesChargeWorkOnLongTextsAlike) {
  // The harness's s holds ";" and ",": doubled five times it is 320 bytes.
  const std::string start =
      "function f(v: string): string; begin result := v + \"!\"; end; "
      "begin i := 0; while i < 5 do begin s := s + s; i := i + 1; end; t := copy(s, 3, 200); ";
  const char* uses[] = {
      "w := s + t + s; w := w + \"x\" + t;",
      // A lone quote makes the results cut otherwise: written out again.
      "w := chr(34) + s + t; w := s + chr(34) + s + t + s; w := f(chr(34)) + t + s;",
      "x := s = s; x := s < t + s; x := (s <> t) AND (t > s);",
      "w := copy(s, 2, 300) + uppercase(s); k := pos(copy(s, 3, 40), s) + length(s);",
      "w := SA[s]; SA[1] := s; w := SA[1] + SA[1]; w := s[300];",
      "w := hostA(s, t) + h2(1); Obj.Method(s);",
      "w := f(s) + f(t + s);",
      "fillarray(SA, s); showmessage(s); delete(s, 1, 3); w := Host.Value + s;",
  };
  for (const char* use : uses)
    for (std::int64_t limit : {0, 300, 1500}) {
      const std::string text = start + use + " end;";
      EXPECT_EQ(Compare(text, limit), "") << limit << " " << text;
    }
  // A long text bound to a VAR parameter costs as the routine's text
  // written out with it does.
  const std::string literal = "\"" + std::string(200, 'q') + "\"";
  const std::string bound =
      "procedure g(var p: string); begin w := p + \"!\"; x := p = t; if p <> t then "
      "showmessage(p); end; begin t := \"a\"; g(" +
      literal + "); g(" + literal + "); end;";
  for (std::int64_t limit : {0, 100, 300}) EXPECT_EQ(Compare(bound, limit), "") << limit << " " << bound;
}

// Array elements read and assigned in and outside their bounds, with
// negative, fractional, text and truth indexes, too few and too many of
// them, for every element type; GBK and case-differing names, local arrays,
// arrays as parameters, and names that are no arrays.
TEST(EngineComparison, BothEnginesAgreeOnArrayElements) {
  const char* texts[] = {
      "begin IA[0] := 3; IA[4] := IA[0] + 1; IA[5] := 9; IA[-1] := 2; w := IA[4] + IA[5] + IA[-1]; end;",
      "begin RA[2,1] := 1.5; RA[0,0] := RA[2,1] * 2; w := RA[0,0] + RA[3,0] + RA[2,2] + RA[0,-1]; r := RA[2,1]; end;",
      "begin SA[3] := \"z\"; SA[0] := SA[3] + SA[1]; w := SA[0] + SA[4] + SA[-1]; t := SA[3]; end;",
      "begin SA[\"1\"] := \"q\"; w := SA[\"1\"] + SA[1.5] + SA[TRUE] + SA[s] + SA[1E0]; IA[1.5] := 2; IA[x] := 3; end;",
      "begin i := 0; while i < 4 do begin SA[i] := \"n\" + i; IA[i] := i * i; i := i + 1; end; k := 3; "
      "w := SA[k] + IA[k - 1] + SA[IA[1]] + SA[k-3]; end;",
      "begin RA[1] := 2; w := RA[1]; IA[1,2] := 4; w := IA[1,2] + IA[1]; IA := 6; w := IA[3]; end;",
      "begin G\xCA\xFD[1] := \"\xD6\xD0\"; w := G\xCA\xFD[1] + g\xCA\xFD[2] + G\xCA\xFD[3] + G\xCA\xFD[0]; end;",
      "begin IA[1] := \"5\"; SA[1] := 5; SA[2] := TRUE; w := IA[1] + SA[1] + SA[2]; IA[2] := 2.7; end;",
      "begin RA[0,1] := \"x\"; end;",
      // Past the end of one size while inside the whole array.
      "begin RA[0,1] := 7; RA[1,1] := 8; w := RA[3,0] + RA[4,0]; RA[3,0] := 9; RA[-1,2] := 6; w := w + RA[0,1]; "
      "i := 3; k := 0; w := w + RA[i,k] + RA[k,2]; RA[i,k] := 5; w := w + RA[0,1]; end;",
      "function f(n: integer): string; var L: array[3] of string; M: array[2,2] of integer; begin L[n] := \"a\" + n; "
      "M[n, 1] := n; result := L[n] + L[0] + M[n, 1] + M[1, n] + M[n,n]; end; begin w := f(1) + f(2) + f(5); end;",
      "function pick(L: array[3] of string; n: integer): string; begin L[n] := \"p\"; result := L[n] + L[0]; end; "
      "begin w := pick(SA, 1); w := w + pick(\"x\", 2); w := w + pick(IA, -1); end;",
      "function g(n: integer): integer; var SA: integer; begin SA := n; result := SA[1] + SA; end; begin w := g(2); "
      "end;",
      "begin w := MB_YESNO[1]; MB_YESNO[1] := 2; w := TRUE[1]; w := 5[1]; end;",
      "begin sa[1] := \"lower\"; w := Sa[1] + SA[1]; Ia[2] := 8; w := w + iA[2]; end;",
      "begin w := Host.Value[1]; Unknown[2] := 3; w := Unknown[2]; k := IA[1]; IA[2] := k; end;",
      "begin SA[1] := \"abc\"; w := SA[1][2]; s[1] := SA[1]; w := s[1] + s[2]; end;",
      "begin s := \"2\"; w := IA[s]; t := \"x\"; w := IA[t]; w := IA[2147483648] + IA[99999999999]; end;",
      "begin k := 0; while k < 30 do begin IA[k MOD 5] := IA[k MOD 5] + k; SA[k MOD 4] := SA[k MOD 4] + IA[k MOD 5]; "
      "k := k + 1; end; w := SA[0] + SA[3]; end;",
  };
  ExpectAgreementWithEitherHost(texts, 100000);
}

// Operations whose operands are numbers and texts where they stand:
// strings compared with strings, texts that read as numbers, truth results
// used again, numbers past whole numbers and 32 bits, elements summed and
// compared with numbered and unusable indexes, host names, and locals.
TEST(EngineComparison, BothEnginesAgreeOnComparisonsAndSumsOfValuesWhereTheyStand) {
  const char* texts[] = {
      "begin t := \"ab\"; x := s = t; w := s < t; w := s > t; w := s <= t; w := s >= t; w := s <> t; "
      "w := \"ab\" = t; w := t = \"ab\"; w := t < \"ab\"\"; end;",
      "begin s := \"5\"; w := s = \"5\"; w := \"5\" = s; w := \"5\" = 5; w := s = 5; w := 5 = s; w := \"5\" * \"3\"; "
      "w := \"5\" < \"10\"; w := \"5\" + 1; end;",
      "begin s := \"\"; t := \"\"\"\"; w := s = t; w := s < \"a\"; w := \"\" = s; w := s + 1 = 1; s := 7; w := s = "
      "\"7\"; "
      "end;",
      "begin a := 2; b := 3; w := a < b = TRUE; w := (a < b) = x; w := a < b < 4; w := a = b = FALSE; x := a <> b; "
      "end;",
      "begin r := 1.5; w := r + 1; w := a + r; w := a * 1E14; w := a * 1000000000000000 - 1; w := a MOD 0; end;",
      "begin a := 2147483647; w := a MOD 3 + a DIV 2; w := a * a * a; w := 0 - a - a; w := -a - 1; w := a + 1 > a; "
      "end;",
      "begin IA[1] := 4; a := 1; w := IA[a] * 2 + IA[a + 1] - IA[a] MOD 3; w := IA[a] = 4; w := IA[a] < IA[2]; "
      "w := IA[a] + IA[9]; w := IA[a] DIV 0; end;",
      "begin a := 0 - 1; w := IA[a] + 1; a := 5; w := IA[a] + 1; RA[1,1] := 2.5; i := 1; w := RA[i,i] + 1; "
      "w := RA[i,0] + 1; w := IA[i] + RA[i,i]; end;",
      "begin SA[1] := \"one\"; i := 1; w := SA[i] = \"one\"; w := SA[i] + \"x\"; x := SA[i] < SA[2]; w := SA[i] = t; "
      "end;",
      "begin while k < 3 do k := k + 1; i := 0; while i * i < 50 do i := i + 3; w := i + k; w := g\xC3\xFB + 1; "
      "w := Total + 1; w := total = \"\"; end;",
      "begin w := Host.Count + 1; w := Host.Value = \"h;v\"; w := Nobody + 1; w := Nobody = 0; end;",
      "procedure p(n: integer); var L: array[4] of integer; j: integer; begin j := 0; while j < n do begin "
      "L[j] := L[j] + j * 2; a := a + L[j]; j := j + 1; end; end; begin p(3); p(5); end;",
  };
  ExpectAgreementWithEitherHost(texts, 100000);
}

}  // namespace

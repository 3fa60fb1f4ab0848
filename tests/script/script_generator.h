/*
 * Builds each text top-down from the one engine random_: Program writes six fixed routines,
 * sometimes a gen routine, then a main block from Statements. Statement nests IF, WHILE and
 * REPEAT, and Expression descends through Operand into Element, BuiltIn and Arguments, which call
 * Expression again with a smaller depth. Every choice is a draw taken in call order, so adding,
 * removing or reordering a Pick changes every text that follows for a seed. At depth zero Operand
 * can still reach BuiltIn and Arguments, which call Operand(0) again, so nesting ends by chance
 * and not by the counter.
 */
#pragma once
// Random script texts for comparing the engines: expressions with every
// kind of operand and operator, quotes, commas, semicolons, signs,
// exponents, GBK text, index lists, built-in calls, host calls and routine
// calls (with VAR parameters among them); statements of every form. The
// same seed gives the same text.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine_comparison {

class ScriptGenerator {
public:
  explicit ScriptGenerator(std::uint64_t seed) : random_(seed) {}

  // The fixed routines give calls something to reach: recursion in fact, array parameters and
  // locals in pick, and VAR parameters in bump and mix.
  std::string Program() {
    std::string text =
        "function twice(n: integer): integer; begin result := n * 2; end; "
        "function concat(p: string; q: string): string; begin result := p + q; end; "
        "procedure bump(var v: integer); begin v := v + 1; end; "
        "function fact(n: integer): integer; begin if n <= 1 then result := 1 else result := n * fact(n - 1); end; "
        "function pick(L: array[3] of string; n: integer): string; var v: array[2,2] of integer; begin "
        "L[n] := \"p\" + n; v[n, 1] := n; result := L[n] + L[0] + v[n,1] + v[1, n]; end; "
        "function mix(var v: string; var vv: integer; var b: boolean): string; begin result := v + vv + \"v \" + av; "
        "if b then vv := vv + 1; w := w + v + vv; end; ";
    // Half the time gen is added with inRoutine set to 1, so its plain assignments go to its local
    // z, which it returns.
    if (Chance(2))
      text += "function gen(n: integer): string; var z: string; begin " + Statements(3, 1) + " result := z; end; ";
    // Pick(6) gives 0 to 5, so the main block holds 2 to 7 statements.
    text += "var q: integer; w: string; begin " + Statements(2 + Pick(6), 0) + " end;";
    return text;
  }

  std::string Expression(int depth) {
    // Otherwise one of seven forms: three wrap a single subexpression, and the default covers the
    // other four, so a binary operator comes up 4 times in 7.
    if (depth <= 0 || Chance(3)) return Operand(depth);
    switch (Pick(7)) {
      case 0: return "(" + Expression(depth - 1) + ")";
      case 1: return "-" + Expression(depth - 1);
      // Half the time no closing parenthesis is added, so "not (" can leave one open.
      case 2: return Choose({"NOT ", "not (", "NOT("}) + Expression(depth - 1) + (Chance(2) ? "" : ")");
      default: return Expression(depth - 1) + Blank() + Operator() + Blank() + Expression(depth - 1);
    }
  }

private:
  std::mt19937_64 random_;

  // Takes one draw and reduces it modulo n, giving 0 to n-1; n must be positive.
  int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  bool Chance(int oneIn) { return Pick(oneIn) == 0; }
  // Costs exactly one draw, whatever the options.
  std::string Choose(std::initializer_list<const char*> options) {
    return *(options.begin() + Pick(static_cast<int>(options.size())));
  }
  std::string Blank() { return Choose({" ", " ", "", "  "}); }

  std::string Operator() {
    return Choose(
        {"+", "-", "*", "/", "DIV", "MOD", "=", "<>", "<", ">", "<=", ">=", "AND", "OR", "XOR", "and", "%", "?"});
  }

  std::string Number() {
    return Choose({"0",    "1",          "2",           "7",       "10", "3",        "2.5", "0.1",
                   "1E3",  "1000000000", "99999999999", "0.00001", "-4", "1/200000", "3.0", "999999999999999",
                   "1E15", "2147483647", "0.000009",    "007",     "-0"});
  }

  std::string Literal() {
    return Choose({"\"abc\"", "\"\"", "\"\"\"", "\"a,b\"", "\"x;y\"", "\"[1]\"", "\"\xD6\xD0\xCE\xC4\"", "\"a b\"",
                   "\"\x81\x5B\x81\x5D\"", "\"5\"", "\"TRUE\"", "\"3-1\"", "\"(\"", "\"#FF\""});
  }

  std::string Name() {
    return Choose({"a",  "b", "c",  "i",          "k",          "r",         "s",     "t",     "x",
                   "q",  "w", "zz", "Host.Value", "Host.Count", "MB_YESNO",  "TRUE",  "false", "IA",
                   "SA", "A", "Q",  "total",      "TOTAL",      "g\xC3\xFB", "result"});
  }

  std::string Operand(int depth) {
    int sub = depth > 0 ? depth - 1 : 0;
    // Out of ten: numbers 2, literals 1, names 2, elements 1, built-ins 2, host calls 1 and
    // routine calls 2.
    switch (Pick(10)) {
      case 0:
      case 1: return Number();
      case 2: return Literal();
      case 3:
      case 4: return Name();
      case 5: return Element(sub);
      case 6:
      case 7: return BuiltIn(sub);
      case 8: return Choose({"hostA", "Obj.Method", "h2", "NOT"}) + "(" + Arguments(sub) + ")";
      default: return Choose({"twice(", "concat(", "fact(", "bump(", "pick(", "mix("}) + Arguments(sub) + ")";
    }
  }

  std::string Element(int depth) {
    // A computed index is used only half the time and only when depth remains; otherwise a fixed
    // index text from Index.
    std::string index = depth > 0 && Chance(2) ? Expression(depth) : Index();
    switch (Pick(8)) {
      case 0: return "IA[" + index + "]";
      case 1: return "RA[" + index + "," + Choose({"0", "1", " i", "b"}) + "]";
      case 2: return "SA[" + index + "]";
      case 3: return "s[" + index + "]";
      case 4: return "IA[IA[" + index + "]]";
      case 5: return Choose({"G\xCA\xFD[", "g\xCA\xFD[", "sa["}) + index + "]";
      case 6:
        return Choose({"SA[-1]", "SA[4]", "IA[5]", "IA[\"2\"]", "IA[1.5]", "RA[2,1]", "RA[3,0]", "IA[1,2]", "SA[ k ]",
                       "SA[TRUE]", "IA[x]", "RA[0,-1]", "IA[2147483648]", "Total[1]", "MB_YESNO[1]"});
      default: return Choose({"IA{2}", "SA[1][2]", "IA[ 2 ]", "RA[1]", "A[1]", "S[1]"});
    }
  }

  // Indexes inside and outside the arrays, negative, and no numbers.
  std::string Index() {
    return Choose({"1", "i", "a", "-1", "7", "k", "0", "3", "4", "5", "b", "\"1\"", "1.5", "s", "TRUE", "1E1"});
  }

  std::string Arguments(int depth) {
    int count = Pick(4);
    std::string args;
    for (int i = 0; i < count; ++i) {
      if (i > 0) args += Choose({",", ", ", " , "});
      args += Chance(3) ? "(" + Expression(depth) + ")" : Operand(0);
    }
    return args;
  }

  std::string BuiltIn(int depth) {
    // e is drawn before the switch, even for cases that never use it, so each BuiltIn call
    // consumes its draws in the same order.
    std::string e = Chance(2) ? Operand(0) : "(" + Expression(depth) + ")";
    switch (Pick(16)) {
      case 0: return "copy(s, " + Choose({"1", "2", "(a)", "0"}) + ", " + Choose({"2", "3", "b"}) + ")";
      case 1: return "pos(" + Choose({"\"b\"", "\",\"", "t"}) + ", s)";
      case 2: return "length(" + e + ")";
      case 3: return "uppercase(" + e + ")";
      case 4: return "inttostr(" + e + ")";
      case 5: return "strtoint(" + Choose({"\"3-1\"", "\"-2\"", "\"+\"", "s"}) + ")";
      case 6: return "chr(" + Choose({"65", "34", "59", "a"}) + ")";
      case 7: return "abs(" + e + ")";
      case 8: return "round(" + e + ")";
      case 9: return "trim(" + e + ")";
      case 10: return "inttohex(" + e + ")";
      case 11: return "rgbtocolor(" + Choose({"1, 2, 3", "a, b, c", "s"}) + ")";
      case 12: return Choose({"getheadstring(s, \";\")", "deleteleading(s, \",\")", "getheadstring(\"a;b\", t)"});
      case 13: return Choose({"isinteger(", "ord(", "strtofloat(", "floattostr("}) + e + ")";
      case 14: return Choose({"random(5)", "getrandomstring(3)", "hextoint(\"#FF\")", "sin(0)"});
      default: return Choose({"copy(s,1,length(t))", "copy(s, i+1, 3)", "pointinpolygon(\"5 5 0 0 10 0 10 10 0 10\")"});
    }
  }

  std::string Target(int depth) {
    // Out of nine, five give a plain name, so most targets are not array elements.
    switch (Pick(9)) {
      case 0: return "IA[" + Expression(depth) + "]";
      case 1: return "SA[" + Choose({"1", "i", "a", "2"}) + "]";
      case 2: return "s[" + Choose({"1", "2", "9"}) + "]";
      case 3: return "RA[" + Choose({"0, 1", "a, 0", "2,1", "3,1", "-1,0", "i,k"}) + "]";
      case 4: return Choose({"G\xCA\xFD[", "SA[", "IA["}) + Index() + "]";
      default:
        return Choose({"a", "b", "c", "i", "k", "r", "s", "t", "x", "q", "w", "Total", "total", "g\xC3\xFB", "W"});
    }
  }

  std::string Statement(int depth, int inRoutine) {
    // Cases 0 to 2 build compound statements only while depth is above zero; at zero each falls
    // through to case 3, so the first four cases all give a fixed simple statement.
    switch (Pick(12)) {
      case 0:
        // Only IF lowers the depth; loop bodies come from Statements, which starts each statement
        // at depth 2 again.
        if (depth > 0)
          return "if " + Expression(2) + " then " + Statement(depth - 1, inRoutine) +
                 (Chance(2) ? " else " + Statement(depth - 1, inRoutine) : "; x := x");
        [[fallthrough]];
      case 1:
        if (depth > 0)
          return "i := 0; while (i < 3) AND (" + Expression(1) + " <> 1) do begin " + Statements(2, inRoutine) +
                 " i := i + 1; end";
        [[fallthrough]];
      case 2:
        // The body runs at least once; c reaching 2 ends it, again unless the body assigns c.
        if (depth > 0) return "c := 0; repeat " + Statements(2, inRoutine) + " c := c + 1; until c >= 2";
        [[fallthrough]];
      case 3:
        return Choose({"inc(a)", "dec(b)", "delete(s, 1, 1)", "showmessage(s)", "colortorgb(\"#102030\", a, b, c)",
                       "fillarray(IA, 3)", "arrayx(RA, a)", "arrayy(RA, b)", "fillarray(SA, \"f\")", "hostcmd(a, s)",
                       "Button1.Click", "twice(3)", "bump(a)", "mix(s, a, x)", "exit", "inc(s)",
                       "showmessage(\""
                       "\xD6\xD0"
                       "\")",
                       "trim(s)"});
      // Inside gen the target is its local z, in the main block the declared w.
      case 4: return (inRoutine ? "z" : "w") + std::string(" := ") + Expression(2);
      default: return Target(1) + " := " + Expression(3);
    }
  }

  // Every statement is followed by "; ", and one time in eight a brace or (* *) comment is added
  // after it.
  std::string Statements(int count, int inRoutine) {
    std::string text;
    for (int n = 0; n < count; ++n) {
      text += Statement(2, inRoutine) + "; ";
      if (Chance(8)) text += Choose({"{ note } ", "(* note *) "});
    }
    return text;
  }
};

}  // namespace engine_comparison

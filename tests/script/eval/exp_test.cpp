#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "base/workcount.h"
#include "script/eval/indexlists.h"
#include "script/eval/reduction.h"
#include "script/eval_fixture.h"

namespace {

class ExpTest : public ::testing::TestWithParam<ScriptEngine>, public EvalFixture {
protected:
  ExpTest() : EvalFixture(GetParam()) {}

  void SetUp() override {
    Declare("a", kindInteger, "1");
    Declare("b", kindInteger, "2");
    Declare("i", kindInteger, "2");
    Declare("r", kindReal, "2.5");
    Declare("s", kindString, "\"abc\"");
    Declare("t", kindString, "\"b\"");
    Declare("x", kindBoolean, "TRUE");
    Declare("M[5]", kindIntegerArray);
    vars.SetValue("M[3]", "42");
    Declare("N[4]", kindStringArray);
    vars.SetValue("N[1]", "\"two\"");
  }
};

struct Case {
  const char* expression;
  const char* value;
};

TEST_P(ExpTest, ComputesValuesAsTheLanguageDefinesThem) {
  const Case cases[] = {
      // Arithmetic: every step goes through text with 15 digits.
      {"1 + 2 * 3", "7"},
      {"10 / 4", "2.5"},
      {"7 DIV 2", "3"},
      {"7 mod 2", "1"},
      {"-7 MOD 2", "-1"},
      {"123456789 DIV 1000", "123456"},  // nine digits
      {"-123456789 MOD 1000", "-789"},
      {"2147483647 MOD 10", "7"},  // ten digits
      {"0007 DIV 2", "3"},
      {"2 - 5", "-3"},
      {"1 / 3", "0.333333333333333"},
      {"1/3*3", "0.999999999999999"},
      {"3 * -2", "-6"},
      {"-(2)", "-2"},
      {"+4", "4"},
      {"(1 + 2) * (3 + 4)", "21"},
      {"r * 2", "5"},
      {"7 ? 2", "3"},  // raw operator codes written with blanks
      {"7 % 2", "1"},
      // "+" follows the kind of its left operand.
      {"TRUE + 1", ""},
      {"\"5\" + 1", "\"51\""},
      {"1 + \"5\"", "6"},
      {"\"a\" + \"b\"", "\"ab\""},
      {"s + 1", "\"abc1\""},
      {"x + 1", ""},
      {"N[1] + \"x\"", ""},
      {"unknown + 1", ""},
      // Comparisons and logic.
      {"a = 1 AND b = 2", "TRUE"},
      {"a = 1 AND b = 3", "FALSE"},
      {"a < b", "TRUE"},
      {"a >= b", "FALSE"},
      {"a <> b", "TRUE"},
      {"M[3] = 42", "TRUE"},
      {"NOT x", "FALSE"},
      {"NOT 5", "-6"},
      {"5 AND 3", "1"},
      {"5 OR 3", "7"},
      {"5 XOR 3", "6"},
      {"x AND NOT FALSE", "TRUE"},
      {"x AND NOT NOT FALSE", "FALSE"},
      {"TRUE = true", "TRUE"},
      {"TRUE <> true", "FALSE"},
      {"\"abc\" = \"ABC\"", "FALSE"},
      {"\"abc\" < \"abd\"", "TRUE"},
      {"s = \"abc\"", "TRUE"},
      {"s <= \"b\"", ""},
      {"x < TRUE", ""},
      {"= 1", ""},
      {"AND x", ""},
      {"1 + 1 = 2", "TRUE"},
      // Literals.
      {"\"\"", "\"\""},
      {"\"\" + x", "\"TRUE\""},
      {"\"\"\"", "\"\"\""},
      {"\"a;b\"", "\"a;b\""},
      {"\"\xD6\xD0\xCE\xC4\"", "\"\xD6\xD0\xCE\xC4\""},
      // Names, elements and indexes.
      {"s", "\"abc\""},
      {"s[2]", "\"b\""},
      {"M[i+1]", "42"},
      {"M[(i+1)]", "42"},
      {"M[i + 1] + 1", "43"},
      {"M{3}", "42"},
      {"N[1]", "\"two\""},
      {"unknown", ""},
      {"", ""},
      {"a b", "1"},  // several operands without an operator: the first wins
      // Built-ins inside expressions.
      {"copy(s, 1, 2)", "\"ab\""},
      {"copy(s, (i+1), 3)", "\"c\""},
      {"length(s) * 2", "6"},
      {"pos(t, s)", "2"},
      {"uppercase(s) + \"!\"", "\"ABC!\""},
      {"\"[\" + s + \"]\"", "\"[abc]\""},
      {"uppercase(\"abc\")", "\"ABC\""},
      {"pos(\"c\", s)", "3"},
      // Exponent results are single tokens.
      {"1/200000", "5E-6"},
      {"1/200000 + 1", "1.000005"},
      {"1000000000 * 1000000", "1E15"},
      {"1000000000 * 1000000 + 1", "1E15"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
}

TEST_P(ExpTest, FailsWithAScriptErrorWhereANumberIsNeeded) {
  const char* failing[] = {
      "copy(s, i+1, 3)",  // the piece i;+;1 is looked up as one name
      "3 * -x",
      "1 / 0",
      "1 DIV 0",
      "1 MOD 0",
      "2.5 MOD 2",
      "s * 2",
      "unknown * 2",
      "a < s",
      "* 3",
      "NOT 2.5",
      "99999999999 AND 1",
      "\"abc",   // unclosed literal
      "(1 + 2",  // "(" without ")"
      "M[1",     // "[" without "]"
      "SIN(\"x\")",
      "TRUE + 1 + 2",  // the empty text a boolean sum gives is no number
  };
  for (const char* e : failing) EXPECT_THROW(Eval(e), EConvertError) << e;
}

TEST_P(ExpTest, ComputesLongExpressionsAndRefusesTooLongOnes) {
  // Groups, calls, literals and operators side by side, many times over
  // (the reference engine looks its items up one by one: fewer for it).
  const int repeats = GetParam() == ScriptEngine::Fast ? 1500 : 60;
  std::string terms;
  for (int k = 0; k < repeats; ++k) terms += "(a + 1) * 2 + abs(-3) + length(\"xy\") + ";
  EXPECT_EQ(Eval(terms + "0"), std::to_string(9 * repeats));
  std::string tooLong = "1";
  while (tooLong.size() <= 65536) tooLong += " + 1";
  try {
    Eval(tooLong);
    ADD_FAILURE() << "an expression of " << tooLong.size() << " bytes was evaluated";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("bytes of an expression"), std::string::npos) << e.what();
  }
}

// A long argument list is taken apart reading its text a few times over,
// not once for every argument.
TEST_P(ExpTest, TakesALongArgumentListApartInLinearWork) {
  std::string text = "f(1";
  for (int k = 0; k < 20'000; ++k) text += ",a";
  text += ")";
  ThreadWorkCount() = {};
  Eval(text);
  EXPECT_LT(ThreadWorkCount().BytesMoved + ThreadWorkCount().BytesSearched, 16 * text.size());
  ASSERT_EQ(hostCalls.size(), 1u);
  EXPECT_EQ(hostCalls[0].second.size(), 2 + 20'000 * 2);
}

// Many index lists, the first with a long value put in, are replaced
// reading the text once with the values, not once for every list.
TEST(IndexLists, AreReplacedReadingTheTextOnce) {
  std::string text = "M[v]";
  for (int k = 0; k < 4000; ++k) text += "+M[i, 2]";
  const std::string longValue(20'000, 'x');
  ThreadWorkCount() = {};
  const std::string replaced =
      ReplaceIndexLists(text, [&](const std::string& piece) { return piece == "v" ? longValue : "(" + piece + ")"; });
  EXPECT_EQ(replaced.substr(0, 3), "M[x");
  EXPECT_EQ(replaced.substr(replaced.size() - 12), "+M[(i),( 2)]");
  EXPECT_LT(ThreadWorkCount().BytesMoved + ThreadWorkCount().BytesSearched, 8 * replaced.size());
}

TEST_P(ExpTest, CallsTheHostRightBeforeLeftWithLookedUpArguments) {
  hostAnswers["F"] = "1";
  hostAnswers["G"] = "2";
  EXPECT_EQ(Eval("f(a) + g(s)"), "3");
  ASSERT_EQ(hostCalls.size(), 2u);
  EXPECT_EQ(hostCalls[0], (std::pair<std::string, std::string>{"G", "\"abc\","}));
  EXPECT_EQ(hostCalls[1], (std::pair<std::string, std::string>{"F", "1,"}));
}

TEST_P(ExpTest, HandsTheHostEveryArgumentOfAList) {
  Eval("foo(s, 1, \"x,y\", a)");
  ASSERT_EQ(hostCalls.size(), 1u);
  EXPECT_EQ(hostCalls[0].first, "FOO");
  EXPECT_EQ(hostCalls[0].second, "\"abc\",1,\"x,y\",1,");
  hostCalls.clear();
  Eval("bar()");
  EXPECT_EQ(hostCalls[0], (std::pair<std::string, std::string>{"BAR", ""}));
}

TEST_P(ExpTest, PutsHostResultsInAsTheyCome) {
  hostAnswers["F"] = "-5";
  hostAnswers["G"] = "+5";
  hostAnswers["H"] = "3-1";
  hostAnswers["Q"] = "\"q\"";
  EXPECT_EQ(Eval("f() + 1"), "-4");
  EXPECT_EQ(Eval("g() + 1"), "6");
  EXPECT_EQ(Eval("f()"), "-5");
  EXPECT_EQ(Eval("q() + \"!\""), "\"q!\"");
  // Without a host the call is empty.
  engine->SetOutCall(nullptr);
  EXPECT_EQ(Eval("f()"), "");
}

TEST_P(ExpTest, TakesAWordBeforeAParenthesisAsACallName) {
  EXPECT_EQ(Eval("NOT (x)"), "FALSE");
  Eval("NOT(x)");
  ASSERT_EQ(hostCalls.size(), 1u);
  EXPECT_EQ(hostCalls[0].first, "NOT");
}

// A result put into a token text is cut back out as it is unless it is an
// operator or a ";" outside quotes would cut it, as the cut pairs quotes.
TEST(Reduction, TellsResultsThatAreCutBackOutWhole) {
  const std::pair<const char*, bool> cases[] = {
      {"abc", true},
      {"", true},
      {"+", false},
      {"++", true},
      {"a;b", false},
      {";", false},
      {"\"a;b\"", true},
      {"x\"a;b\"y", true},
      {"\"a\";b", false},
      {"\"a", false},
      {"\"a;b\"c;\"d\"", false},
      {"\"a;b\"\"c;d\"", true},
      {"\"a\"\"b;c\"", false},
      {"\"a;b\";", false},
      {"\"\xD6;\"", true},
      {"\xD6;", false},
  };
  for (const auto& [token, clean] : cases) EXPECT_EQ(IsCleanToken(token), clean) << token;
}

TEST(TExp, RewritesIntoTokensAndItems) {
  TExp exp;
  exp.Compile("a + b * 2 >= \"x\"");
  EXPECT_EQ(exp.TokenText(), "a;+;b;*;2;|;RE_1_RE;");
  ASSERT_EQ(exp.Items().size(), 1u);
  EXPECT_EQ(exp.Items()[0].text, "\"x\";");
  exp.Compile("f(a, -b) AND c <> d");
  EXPECT_EQ(exp.TokenText(), "RE_1_RE;^;c;\\;d;");
  EXPECT_EQ(exp.Items()[0].text, "f;`;RE_2_RE;");
  EXPECT_EQ(exp.Items()[1].text, "a,;-;b;");
}

TEST_P(ExpTest, ResolvesIndexListsOfATarget) {
  EXPECT_EQ(engine->ResolveName("M[i+1]"), "M[3]");
  EXPECT_EQ(engine->ResolveName("B[i, i*2]"), "B[2,4]");
  EXPECT_EQ(engine->ResolveName("B[M[3], 1]"), "B[42,1]");
  EXPECT_EQ(engine->ResolveName("B[-1]"), "B[-1]");
  EXPECT_EQ(engine->ResolveName("B{i}"), "B{i}");
  EXPECT_EQ(engine->ResolveName("B{i} + C[i]"), "B[i] + C[2]");
  EXPECT_EQ(engine->ResolveName("plain"), "plain");
}

INSTANTIATE_TEST_SUITE_P(Engines, ExpTest, ::testing::Values(ScriptEngine::Reference, ScriptEngine::Fast), EngineName);

}  // namespace

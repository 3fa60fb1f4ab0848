#include "script/values/textbudget.h"

#include <gtest/gtest.h>

#include <string>

#include "base/service.h"
#include "base/sysutils.h"
#include "script/programbody.h"
#include "script/values/scripttext.h"
#include "script/values/vars.h"

namespace {

constexpr std::int64_t kBudget = 1 << 20;

std::string Text(std::size_t bytes) { return script::Quote(std::string(bytes, 'x')); }

// The variables and arrays of every program take their texts out of one
// budget: an assignment past it is a script error that changes nothing, in
// whichever program, array or road (filling an array, an element, a value).
TEST(TextBudget, TheTextsOfEveryProgramComeOutOfOneBudget) {
  TextBudget budget(kBudget);
  ScopedService<TextBudget> installed(budget);
  TProgramBody first, second;
  for (TProgramBody* program : {&first, &second}) {
    program->DeclareVar("s", kindString);
    program->DeclareVar("A[1000]", kindStringArray);
  }
  first.SetVar("s", Text(600 << 10));
  const std::int64_t held = budget.Held();
  EXPECT_GT(held, 600 << 10);
  EXPECT_THROW(second.SetVar("s", Text(600 << 10)), EConvertError);
  second.SetVar("s", Text(4 << 10));
  struct Attempt {
    const char* name;
    std::string text;
  };
  const Attempt attempts[] = {
      {"an array filled with a text", "begin A := s; end;"},
      {"elements one by one", "var i: integer; begin i := 0; while i < 1000 do begin A[i] := s; i := i + 1; end; end;"},
      {"a value", "begin s := s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s; end;"},
  };
  const std::int64_t before = budget.Held();
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.name);
    EXPECT_THROW(second.RunText(attempt.text), EConvertError);
    EXPECT_LE(budget.Held(), kBudget);
  }
  std::uint8_t kind = 0;
  EXPECT_EQ(second.GetVar("s", kind), Text(4 << 10));
  // Elements stored before the budget ran out stay; none goes past it.
  EXPECT_GE(budget.Held(), before);
}

// What a variable lets go of goes back to the budget: a long text replaced
// by a short one or by a number, the locals of a routine when it returns,
// everything when the program goes.
TEST(TextBudget, WhatAVariableLetsGoOfIsGivenBack) {
  TextBudget budget(kBudget);
  ScopedService<TextBudget> installed(budget);
  {
    TProgramBody program;
    program.DeclareVar("n", kindInteger);
    program.DeclareVar("A[10]", kindStringArray);
    program.DeclareVar("s", kindString);
    std::string text = "function local(v: string): integer; var t: string; begin t := v + v; result := length(t); end;";
    program.ExtractRoutines(text);
    program.Compile();
    const std::int64_t empty = budget.Held();
    program.SetVar("s", Text(100 << 10));
    const std::int64_t withText = budget.Held();
    for (const char* step : {"n := s; n := 5;", "A[3] := s; A[3] := \"short\";", "n := local(s) + local(s);"}) {
      SCOPED_TRACE(step);
      program.RunText(std::string("begin ") + step + " end;");
      // An array keeps the room for its elements, not their texts.
      EXPECT_LE(budget.Held(), withText + 1000) << budget.Held() - withText;
    }
    program.SetVar("s", "\"\"");
    EXPECT_LE(budget.Held(), empty + 1000);
  }
  EXPECT_EQ(budget.Held(), 0);
}

}  // namespace

// The script host: call texts under each host's rules, the guarded run, a
// fresh program that keeps its owner's hooks, the routine a call falls back
// to, and a page block whose run frees the host.
#include "viewer/scripting/scripthost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/sysutils.h"
#include "script/values/scripttext.h"
#include "script/values/textbudget.h"

namespace {

constexpr ScriptHost::CallRules kPageRules{};
constexpr ScriptHost::CallRules kControlRules{.Texts = TextArguments::Escaped, .ArgumentsNeedParameters = true};

// A host whose script logs what its routines were given.
void Define(ScriptHost& host) {
  host.Program().DeclareVar("log", kindString);
  for (std::string routine : {"procedure plain; begin log := log + \"plain\"; end;",
                              "procedure said(s : string); begin log := log + s; end;"})
    ASSERT_TRUE(host.AddRoutine(routine));
}

// Hooks whose calls out of the script log the names called.
ScriptHost::Hooks LoggingCalls(std::vector<std::string>& calls) {
  ScriptHost::Hooks hooks;
  hooks.OutFunctionCall = [&calls](const std::string& name, const std::string&) {
    calls.push_back(name);
    return std::string();
  };
  return hooks;
}

TEST(ScriptHost, CallTextsRunUnderTheHostsRules) {
  struct Case {
    const char* call;
    ScriptHost::CallRules rules;
    bool ran;
    const char* log;
  };
  const Case cases[] = {
      {"plain", kPageRules, true, "\"plain\""},
      {"plain", kControlRules, true, "\"plain\""},
      // A routine without parameters called with arguments.
      {"plain(1)", kPageRules, true, "\"plain\""},
      {"plain(1)", kControlRules, false, "\"\""},
      {"said(%a\"b%)", kControlRules, true, "\"a&quotb\""},
      {"said(%ab%)", kPageRules, true, "\"ab\""},
      {"missing(1)", kPageRules, false, "\"\""},
      {"missing", kControlRules, false, "\"\""},
  };
  for (const Case& c : cases) {
    ScriptHost host(c.rules);
    Define(host);
    EXPECT_EQ(host.RunCall(c.call), c.ran) << c.call;
    EXPECT_EQ(host.GetVar("log"), c.log) << c.call;
  }
}

TEST(ScriptHost, AFailingRunIsDroppedAndTheHostGoesOn) {
  ScriptHost host;
  Define(host);
  std::string failing = "procedure broken; begin log := \"half\"; log := 1 div 0; end;";
  ASSERT_TRUE(host.AddRoutine(failing));
  EXPECT_FALSE(host.RunCall("broken"));
  EXPECT_FALSE(host.Run("begin log := log + \"x\"; log := 2 div 0; end;"));
  EXPECT_TRUE(host.RunCall("said(%on%)"));
  EXPECT_EQ(host.GetVar("log"), "\"halfxon\"") << "what ran before the failure stays";
}

// A loop printing a long text: what ECHO collects stays within the
// longest text a script may make, and keeps what fitted.
TEST(ScriptHost, EchoTextIsBounded) {
  ScriptHost host;
  const std::string megabyte(1u << 20, 'x');
  for (int i = 0; i < 40; ++i) host.Echo(megabyte);
  host.Echo("tail");
  EXPECT_EQ(host.EchoText.size(), limits::kTextLength);
}

// What every host's ECHO collects comes out of the one text budget: past
// it a text is a script error and what was printed stays; a new block
// gives it back.
TEST(ScriptHost, EchoTextComesOutOfTheTextBudget) {
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  ScriptHost page, control;
  const std::string text(300 << 10, 'x');
  page.Echo(text);
  page.Echo(text);
  EXPECT_THROW(control.Echo(text + text), EConvertError);
  EXPECT_EQ(control.EchoText, "");
  control.Echo(text);
  EXPECT_THROW(page.Echo(text), EConvertError);
  EXPECT_EQ(page.EchoText.size(), 2 * text.size());
  EXPECT_LE(budget.Held(), budget.Limit());
  std::string block = "begin end;";
  page.PageBlock(block);
  control.Echo(text);
}

TEST(ScriptHost, AFreshProgramKeepsTheHooksAndDropsTheRoutines) {
  ScriptHost host;
  std::vector<std::string> calls;
  host.SetHooks(LoggingCalls(calls));
  Define(host);
  host.Reset();
  EXPECT_FALSE(host.Defines("plain"));
  EXPECT_EQ(host.Routines().Count(), 0);
  EXPECT_TRUE(host.Run("begin OUTSIDE(1); end;"));
  EXPECT_EQ(calls, std::vector<std::string>{"OUTSIDE"});
  host.DropHooks();
  host.Run("begin OUTSIDE(2); end;");
  EXPECT_EQ(calls.size(), 1u) << "a host without hooks reaches nobody";
}

TEST(ScriptHost, ACallFallsBackOnlyToARegisteredRoutine) {
  ScriptHost host;
  std::vector<std::string> outside;
  host.SetHooks(LoggingCalls(outside));
  Define(host);
  std::string twice = "function twice(n : integer): integer; begin result := n * 2; end;";
  ASSERT_TRUE(host.AddRoutine(twice));
  EXPECT_EQ(host.CallRoutineIfDefined("twice", "21,"), "42");
  EXPECT_EQ(host.CallRoutineIfDefined("said", "\"x\","), "");
  EXPECT_EQ(host.GetVar("log"), "\"x\"");
  EXPECT_EQ(host.CallRoutineIfDefined("missing", "1,"), "");
  EXPECT_TRUE(outside.empty()) << "a name without a routine goes nowhere";
}

TEST(ScriptHost, ARunBlockThatFreesItsHostLeavesTheBlockEmpty) {
  auto host = std::make_unique<ScriptHost>();
  ScriptHost::Hooks hooks;
  hooks.OutFunctionCall = [&host](const std::string&, const std::string&) {
    host.reset();
    return std::string();
  };
  host->SetHooks(hooks);
  std::string block = "begin CLOSEPAGE(1); end;";
  host->PageBlock(block);
  EXPECT_EQ(host, nullptr);
  EXPECT_TRUE(block.empty());
}

}  // namespace

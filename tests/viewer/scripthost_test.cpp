// The script host: call texts under each host's rules, the guarded run, and
// a fresh program that keeps its owner's hooks.
#include "viewer/scripthost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/values/scripttext.h"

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
  EXPECT_EQ(host.EchoText.size(), script::kMaxTextLength);
}

TEST(ScriptHost, AFreshProgramKeepsTheHooksAndDropsTheRoutines) {
  ScriptHost host;
  std::vector<std::string> calls;
  ScriptHost::Hooks hooks;
  hooks.OutFunctionCall = [&](const std::string& name, const std::string&) {
    calls.push_back(name);
    return std::string();
  };
  host.SetHooks(hooks);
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

}  // namespace

/*
 * Builds a FastExp over a new ExpressionCache or a TExp, as the engine kind asks, then installs
 * two hooks: every name lookup reads the value and its kind from vars, and every outgoing call is
 * appended to hostCalls and answered from hostAnswers. Tests declare their variables through
 * Declare and evaluate through Eval, so both engines see the same table.
 */
#pragma once
// An evaluator wired to a variable table as a script block wires its own,
// with a host that records the calls it receives; on either engine.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/eval/exp.h"
#include "script/eval/expressioncache.h"
#include "script/eval/fastexp.h"
#include "script/programbody.h"
#include "script/values/vars.h"

struct EvalFixture {
  TVars vars;
  std::unique_ptr<ExpressionEngine> engine;
  std::vector<std::pair<std::string, std::string>> hostCalls;
  std::map<std::string, std::string> hostAnswers;

  explicit EvalFixture(ScriptEngine kind) {
    if (kind == ScriptEngine::Fast) engine = std::make_unique<FastExp>(std::make_shared<ExpressionCache>());
    else engine = std::make_unique<TExp>();
    engine->SetValueHook(
        [this](const std::string& name, std::string& value, std::uint8_t& kind) { kind = vars.GetValue(name, value); });
    engine->SetOutCall([this](const std::string& name, const std::string& args) {
      hostCalls.emplace_back(name, args);
      // A call name with no entry in hostAnswers gets an empty string back, which the tests read
      // as an empty call result.
      auto it = hostAnswers.find(name);
      return it == hostAnswers.end() ? std::string() : it->second;
    });
  }

  void Declare(const std::string& name, int type, const std::string& value = {}) {
    vars.Declare(name, type);
    // An empty value skips SetValue, so arrays such as M[5] are only declared and keep what
    // vars.Declare gives them.
    if (!value.empty()) vars.SetValue(name, value);
  }

  std::string Eval(std::string_view expression) { return engine->ValueOf(expression); }
};

inline std::string EngineName(const ::testing::TestParamInfo<ScriptEngine>& info) {
  return info.param == ScriptEngine::Fast ? "Fast" : "Reference";
}

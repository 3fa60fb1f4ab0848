#pragma once
// An evaluator wired to a variable table as a script block wires its own,
// with a host that records the calls it receives.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "script/exp.h"
#include "script/vars.h"

struct EvalFixture {
  TVars vars;
  TExp exp;
  std::vector<std::pair<std::string, std::string>> hostCalls;
  std::map<std::string, std::string> hostAnswers;

  EvalFixture() {
    exp.SetValueHook([this](const std::string& name, std::string& value, std::uint8_t& kind) {
      kind = vars.GetValue(name, value);
    });
    exp.SetOutCall([this](const std::string& name, const std::string& args) {
      hostCalls.emplace_back(name, args);
      auto it = hostAnswers.find(name);
      return it == hostAnswers.end() ? std::string() : it->second;
    });
  }

  void Declare(const std::string& name, int type, const std::string& value = {}) {
    vars.Declare(name, type);
    if (!value.empty()) vars.SetValue(name, value);
  }

  std::string Eval(std::string_view expression) {
    exp.PrepareAndCompile(expression);
    return exp.Evaluate();
  }
};

#pragma once
// What a script block needs of an expression evaluator: the value of an
// expression, and an assignment target with its index lists replaced by
// their values. The reference evaluator and the fast one both provide it.
#include <string>
#include <string_view>

#include "script/script_hooks.h"

class ExpressionEngine {
public:
  virtual ~ExpressionEngine() = default;
  virtual void SetValueHook(TGetValue hook) = 0;
  virtual void SetOutCall(TOutFunctionCall hook) = 0;
  virtual std::string ResolveName(std::string_view target) = 0;
  virtual std::string ValueOf(std::string_view expression) = 0;
};

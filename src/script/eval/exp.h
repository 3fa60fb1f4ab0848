#pragma once
// The expression evaluator. Every value is a text. Compiling rewrites an
// expression into a token text (each token followed by ";", operators as
// one-character codes), cuts literals and parenthesised groups out into
// numbered items and computes the item values, so every call runs while
// compiling. Evaluating reduces the token text level by level (calls,
// multiplicative, additive, comparisons, logical) until one token is left.
//
// This is the reference engine: it follows the rewriting algorithm
// step by step and keeps every intermediate value as text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/eval/expressionengine.h"
#include "script/eval/expressionrewrite.h"
#include "script/values/operandsource.h"
#include "script/values/scripthooks.h"

class TExp : public ExpressionEngine, public OperandSource {
public:
  void SetValueHook(TGetValue hook) override { valueHook_ = std::move(hook); }
  void SetOutCall(TOutFunctionCall hook) override { outCall_ = std::move(hook); }
  void ReleaseScratch() override {
    expression_ = std::string();
    items_ = std::vector<TItem>();
  }

  void Compile(std::string_view expression);
  // Replaces the index lists by their values, then compiles.
  void PrepareAndCompile(std::string_view expression);
  // An assignment target with its index lists replaced by their values.
  std::string ResolveName(std::string_view target) override;
  // The value of the last compiled expression.
  std::string Evaluate();
  // PrepareAndCompile, then Evaluate.
  std::string ValueOf(std::string_view expression) override;

  std::uint8_t GetOperand(std::string_view token, std::string& value) override;

  // The token text of the last compile and its items.
  const std::string& TokenText() const { return expression_; }
  const std::vector<TItem>& Items() const { return items_; }

private:
  std::string ReplaceIndexLists(std::string text);
  std::string EvaluateText(const std::string& text);

  std::string expression_;
  std::vector<TItem> items_;
  TGetValue valueHook_;
  TOutFunctionCall outCall_;
};

#pragma once
// What a script block needs of an expression evaluator: the value of an
// expression, and an assignment target with its index lists replaced by
// their values. The reference evaluator and the fast one both provide it.
#include <memory>
#include <string>
#include <string_view>

#include "script/script_hooks.h"

// An expression or target text made ready for repeated use; an evaluator
// may keep more beside the text.
struct PreparedText {
  explicit PreparedText(std::string t, const void* by = nullptr) : text(std::move(t)), preparer(by) {}
  virtual ~PreparedText() = default;
  std::string text;
  // Who prepared it: an evaluator knows its own kind of preparation.
  const void* preparer;
};

class ExpressionEngine {
public:
  virtual ~ExpressionEngine() = default;
  virtual void SetValueHook(TGetValue hook) = 0;
  virtual void SetOutCall(TOutFunctionCall hook) = 0;
  virtual std::string ResolveName(std::string_view target) = 0;
  virtual std::string ValueOf(std::string_view expression) = 0;

  // The same results for a text prepared once; by default only the text
  // is kept.
  virtual std::shared_ptr<const PreparedText> Prepare(std::string text) {
    return std::make_shared<PreparedText>(std::move(text));
  }
  virtual std::string ResolveName(const PreparedText& target) { return ResolveName(target.text); }
  virtual std::string ValueOf(const PreparedText& expression) { return ValueOf(expression.text); }
};

#pragma once
// What a script block needs of an expression evaluator: the value of an
// expression, and an assignment target with its index lists replaced by
// their values. The reference evaluator and the fast one both provide it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/values/scripthooks.h"
#include "script/values/scriptvalue.h"

class NameSlots;

// What a place in an expression that calls a routine remembers of the last
// call from there: the routine it found (or none), which holds while the
// program's routine names are as they were then.
struct CallTarget {
  const void* routine = nullptr;
  std::uint64_t names = 0;
};

// A call of a routine of the program with the values of its arguments (as
// the out-call's argument text would hold them, strings quoted): true when
// the routine ran and `result` holds its result; false when the call must
// go out as a text instead (no such routine, or a value that would not
// read back as itself from an argument text).
using TValueCall = std::function<bool(const std::string& upperName, CallTarget& target,
                                      const std::vector<ScriptValue>& args, ScriptValue& result)>;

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
  // Where names of prepared texts may be bound, and how routines may be
  // called with values; an evaluator may do without both.
  virtual void SetNameSlots(NameSlots*) {}
  virtual void SetValueCall(TValueCall) {}
  virtual std::string ResolveName(std::string_view target) = 0;
  virtual std::string ValueOf(std::string_view expression) = 0;

  // The same results for a text prepared once; by default only the text
  // is kept.
  virtual std::shared_ptr<const PreparedText> Prepare(std::string text) {
    return std::make_shared<PreparedText>(std::move(text));
  }
  virtual std::string ResolveName(const PreparedText& target) { return ResolveName(target.text); }
  virtual ScriptValue ValueOf(const PreparedText& expression) { return ValueOf(expression.text); }
};

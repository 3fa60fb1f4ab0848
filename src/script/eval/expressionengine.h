#pragma once
// What a script block needs of an expression evaluator: the value of an
// expression, and an assignment target with its index lists replaced by
// their values. The reference evaluator and the fast one both provide it.
#include <array>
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

// An assignment target that names one element of a plain name: the name
// and the values of its index list.
struct ElementTarget {
  bool found = false;
  std::string base;
  std::vector<std::string> values;
  // Whether the values are whole numbers, given in `numbers` (and not
  // written out in `values`).
  bool numbered = false;
  std::array<int, 3> numbers{};
  std::size_t count = 0;
};
// The target written out, as ResolveName gives it: "BASE[v1,v2]".
inline std::string ElementName(const ElementTarget& element) {
  std::string text = element.base;
  text += '[';
  const std::size_t count = element.numbered ? element.count : element.values.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) text += ',';
    text += element.numbered ? std::to_string(element.numbers[k]) : element.values[k];
  }
  text += ']';
  return text;
}

class ExpressionEngine {
public:
  virtual ~ExpressionEngine() = default;
  virtual void SetValueHook(TGetValue hook) = 0;
  virtual void SetOutCall(TOutFunctionCall hook) = 0;
  // Where names of prepared texts may be bound, and how routines may be
  // called with values; an evaluator may do without both.
  virtual void SetNameSlots(NameSlots*) {}
  virtual void SetValueCall(TValueCall) {}
  // Lets go of the values kept from the last evaluation for the next one.
  virtual void ReleaseScratch() {}
  virtual std::string ResolveName(std::string_view target) = 0;
  virtual std::string ValueOf(std::string_view expression) = 0;

  // The same results for a text prepared once; by default only the text
  // is kept.
  virtual std::shared_ptr<const PreparedText> Prepare(std::string text) {
    return std::make_shared<PreparedText>(std::move(text));
  }
  virtual std::string ResolveName(const PreparedText& target) { return ResolveName(target.text); }
  virtual ScriptValue ValueOf(const PreparedText& expression) { return ValueOf(expression.text); }
  // A text with marks where the texts bound to a routine's name parameters
  // go (see NameTemplate): a slot (SlotMarker) for the plain word bound to
  // parameter k, a literal of its own (QuotedSlotMarker) for its quoted
  // string. Null when the evaluator cannot evaluate it with the texts put
  // in; the text must then be written out.
  virtual std::shared_ptr<const PreparedText> PrepareTemplate(std::string) { return nullptr; }
  // The value of a text that PrepareTemplate gave, with `texts` (one per
  // parameter) put in, as the text written out would give it.
  virtual ScriptValue ValueOf(const PreparedText&, const std::vector<std::string>&) { return ScriptValue(); }
  // ResolveName of a prepared target, except that an evaluator may give a
  // target that names one element of a plain name, with index values that
  // are plain words, as `element` instead (the text is then empty).
  virtual std::string ResolveTarget(const PreparedText& target, ElementTarget& element) {
    element.found = false;
    return ResolveName(target);
  }
};

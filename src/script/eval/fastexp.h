#pragma once
// The fast expression evaluator. It gives exactly the values, calls and
// errors of the reference evaluator (TExp) but does not rewrite texts again:
// compiled expressions come from a cache shared by the blocks of a
// program, literal values are ready, operations run on their operands in
// an order worked out once (falling back to the written-out token text
// when a result could change how that text is cut), and index lists are
// filled into a compiled template when their values are plain words.
//
// Values pass between operations as ScriptValues, so a whole number is not
// written out until its text is needed. Texts whose operations only
// combine numbers or compare texts first run on the values where they
// stand, with no operand copied (ReduceDirect). Names of prepared texts are bound
// once to where their values live (NameSlots), and routines of the program
// are called with the values of their arguments (TValueCall).
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "script/eval/expressioncache.h"
#include "script/eval/expressionengine.h"
#include "script/eval/nameslots.h"
#include "script/values/operandsource.h"

class FastExp : public ExpressionEngine, public OperandSource {
public:
  explicit FastExp(std::shared_ptr<ExpressionCache> cache) : cache_(std::move(cache)) {}

  void SetValueHook(TGetValue hook) override { valueHook_ = std::move(hook); }
  void SetOutCall(TOutFunctionCall hook) override { outCall_ = std::move(hook); }
  void SetNameSlots(NameSlots* slots) override { slots_ = slots; }
  void SetValueCall(TValueCall hook) override { valueCall_ = std::move(hook); }
  void ReleaseScratch() override;
  std::string ResolveName(std::string_view target) override;
  std::string ValueOf(std::string_view expression) override;
  std::shared_ptr<const PreparedText> Prepare(std::string text) override;
  std::string ResolveName(const PreparedText& target) override;
  ScriptValue ValueOf(const PreparedText& expression) override;
  std::string ResolveTarget(const PreparedText& target, ElementTarget& element) override;
  std::shared_ptr<const PreparedText> PrepareTemplate(std::string text) override;
  ScriptValue ValueOf(const PreparedText& expression, const std::vector<std::string>& texts) override;
  std::uint8_t GetOperand(std::string_view token, std::string& value) override;

private:
  struct Prepared;
  // What one run of a compiled expression works with.
  struct Frame {
    const CompiledExpression* expression = nullptr;
    const std::vector<std::string>* slots = nullptr;  // index values filled into the template
    NameSlot* names = nullptr;                        // bindings of its names, when prepared
    const int* numbers = nullptr;                     // the index values as numbers, when they all are
  };

  // Index lists replaced by their values; `prepared` (when given) holds the
  // pieces of the lists prepared.
  std::string ResolveLists(const std::string& text, const IndexListTemplate& lists, const Prepared* prepared);
  ScriptValue ValueWithLists(const Prepared& prepared, const IndexListTemplate& lists);
  // The value of a text compiled as it is (its index lists already done).
  ScriptValue ValueOfCompiled(const std::string& text);
  // The literal items that hold bound quoted strings, and the texts bound.
  struct BoundLiterals {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>* items;  // (item, parameter)
    const std::vector<std::string>* texts;
  };
  ScriptValue Run(const CompiledExpression* expression, const std::vector<std::string>* slots, NameSlot* names,
                  const BoundLiterals* literals = nullptr);
  // The value of a token text: its operations run direct when they can
  // (ReduceDirect), else one by one (ReduceSteps).
  ScriptValue Reduce(const CompiledText& text);
  ScriptValue ReduceSteps(const CompiledText& text);
  // Runs a direct text's operations (see CompiledText::direct) on its
  // operands where they stand, into results_: the value, when every
  // operation took whole numbers, or compared a string with a string, and
  // gave a whole number or a truth. Null, with nothing asked of the host,
  // when Reduce must do it the long way.
  ScriptValue* ReduceDirect(const CompiledText& text);
  struct DirectOperand;
  bool ReadDirect(const CompiledText& text, const DirectOperandRef& ref, ScriptValue& element, DirectOperand& out);
  // The rest of a reduction on the written-out token list, from the token
  // list after `done` operations, at the level `from`.
  ScriptValue ReduceWritten(const CompiledText& text, std::size_t done, Level from, TokenOperations& operations);
  // A token of the text as written, its index slots filled.
  const std::string& TokenAt(const CompiledText& text, std::int32_t token) const;
  // An operand as it stands in the token list: a token or a result.
  std::string TextOf(const CompiledText& text, const OperandRef& ref) const;
  bool QuickLook(const CompiledText& text, const OperandRef& ref, Operand& out);
  void LookUp(const CompiledText& text, const OperandRef& ref, Operand& out);
  void LookUpClass(const TokenClass& c, const std::string& token, Operand& out);
  // An element token read through its binding; false when it must be
  // looked up written out.
  bool ReadElement(const TokenClass& c, Operand& out);
  // Whether looking an operand up runs no code of the host.
  bool Quiet(const CompiledText& text, const OperandRef& ref) const;
  ScriptValue FinalValue(const CompiledText& text, const OperandRef& ref, TokenOperations& operations);
  ScriptValue Call(const CompiledText& text, const PlanStep& step, TokenOperations& operations);
  // The arguments of a built-in call looked up as the reduction looks its
  // operands up, an argument list in the pieces cut at its compile.
  class BuiltInCallArguments;
  // The argument values a call hands over, as the out-call's text would
  // hold them (strings quoted).
  void ArgumentValues(const CompiledText& text, const OperandRef& argument, std::vector<ScriptValue>& values);
  // The value hook's answer for a name.
  std::uint8_t LookUpName(const std::string& name, std::string& value);
  // The values of the pieces of a template, list by list; stops after the
  // first list with a value that is not a plain word. `done` counts the
  // lists done.
  bool PieceValues(const IndexListTemplate& lists, const Prepared* prepared, std::vector<std::string>& values,
                   std::size_t& done);
  const ScriptValue* QuickPiece(const PreparedText& piece);
  // The value of a prepared text that is one element alone, when its
  // indexes are whole numbers that QuickPiece finds; false when it must
  // be run.
  bool QuickElement(const Prepared& prepared, ScriptValue& value);
  // The index values of a prepared text's lists, when every piece is one
  // that QuickPiece finds and its value a whole number from 0 up.
  bool QuickNumbers(const Prepared& prepared, std::array<int, 3>& index);
  // The text with the lists done so far filled in and the rest as written,
  // finished by the reference algorithm.
  std::string FinishLists(const IndexListTemplate& lists, const std::vector<std::string>& values, std::size_t done);

  std::shared_ptr<ExpressionCache> cache_;
  TGetValue valueHook_;
  TOutFunctionCall outCall_;
  NameSlots* slots_ = nullptr;
  TValueCall valueCall_;
  // The expression being evaluated (kept alive by its caller or by held_)
  // and its item values.
  Frame frame_;
  std::shared_ptr<const CompiledExpression> held_;
  std::vector<ScriptValue> itemValues_;
  // Tokens with their slots filled; an element's token only once its text
  // is needed (filledReady_).
  mutable std::vector<std::string> filled_;
  mutable std::vector<bool> filledReady_;
  std::vector<ScriptValue> results_;        // results of the operations
  ScriptValue leftElement_, rightElement_;  // elements read by a direct operation
  std::vector<ScriptValue> arguments_;
  // The index values of the evaluations under way, a list a level of
  // nesting, kept for the next evaluation (a deque: a level added does not
  // move the lists in use).
  std::deque<std::vector<std::string>> valueLists_;
  std::size_t valueDepth_ = 0;
};

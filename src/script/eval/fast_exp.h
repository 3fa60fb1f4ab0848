#pragma once
// The fast expression evaluator. It gives exactly the values, calls and
// errors of the reference evaluator (TExp) but does not rewrite texts again:
// compiled expressions come from a cache shared by the blocks of a
// program, literal values are ready, operations run on their operands in
// an order worked out once (falling back to the written-out token text
// when a result could change how that text is cut), and index lists are
// filled into a compiled template when their values are plain words.
#include <memory>
#include <string>
#include <vector>

#include "script/eval/expression_cache.h"
#include "script/eval/expression_engine.h"
#include "script/eval/operand_source.h"

class FastExp : public ExpressionEngine, public OperandSource {
public:
  explicit FastExp(std::shared_ptr<ExpressionCache> cache) : cache_(std::move(cache)) {}

  void SetValueHook(TGetValue hook) override { valueHook_ = std::move(hook); }
  void SetOutCall(TOutFunctionCall hook) override { outCall_ = std::move(hook); }
  std::string ResolveName(std::string_view target) override;
  std::string ValueOf(std::string_view expression) override;
  std::shared_ptr<const PreparedText> Prepare(std::string text) override;
  std::string ResolveName(const PreparedText& target) override;
  std::string ValueOf(const PreparedText& expression) override;
  std::uint8_t GetOperand(std::string_view token, std::string& value) override;

private:
  struct Prepared;
  std::string ResolveLists(const std::string& text, const IndexListTemplate& lists);
  std::string ValueWithLists(const std::string& text, const IndexListTemplate& lists);
  // The value of a text compiled as it is (its index lists already done).
  std::string ValueOfCompiled(const std::string& text);
  std::string Run(const CompiledExpression& expression, const std::vector<std::string>* slots);
  std::string Reduce(const CompiledText& text, const std::vector<std::string>* slots);
  // The rest of a reduction on the written-out token list, from the token
  // list after `done` operations, at the level `from`.
  template <typename TextOf>
  std::string ReduceWritten(const CompiledText& text, std::size_t done, Level from, const TextOf& textOf,
                            TokenOperations& operations);
  // The value hook's answer for a name.
  std::uint8_t LookUpName(const std::string& name, std::string& value);
  // The values of the pieces of a template, list by list; stops after the
  // first list with a value that is not a plain word. `done` counts the
  // lists done.
  bool PieceValues(const IndexListTemplate& lists, std::vector<std::string>& values, std::size_t& done);
  // The text with the lists done so far filled in and the rest as written,
  // finished by the reference algorithm.
  std::string FinishLists(const IndexListTemplate& lists, const std::vector<std::string>& values, std::size_t done);

  std::shared_ptr<ExpressionCache> cache_;
  TGetValue valueHook_;
  TOutFunctionCall outCall_;
  // The expression being evaluated (kept alive by its caller or by held_)
  // and its item values.
  const CompiledExpression* current_ = nullptr;
  std::shared_ptr<const CompiledExpression> held_;
  std::vector<std::string> itemValues_;
  std::vector<std::string> filled_;   // tokens with their slots filled
  std::vector<std::string> results_;  // results of the operations
};

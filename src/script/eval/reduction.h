#pragma once
// The reduction of a token text, shared by the reference evaluator and the
// fast one: the levels, the operation that each operator performs on its
// neighbouring tokens, and the operand rules. The evaluators differ only
// in how they find the next operation and keep the token list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/eval/operand_source.h"
#include "script/script_hooks.h"

using Tokens = std::vector<std::string>;

enum class Level { Calls, Multiplicative, Additive, Comparison, Logical };
inline constexpr Level kLevels[] = {Level::Calls, Level::Multiplicative, Level::Additive, Level::Comparison,
                                    Level::Logical};

// The operator codes of a level, and whether a token is one of them.
std::string_view OperatorsOf(Level level);
bool IsOperatorToken(std::string_view token, std::string_view ops);

// The tokens of a token text: the pieces cut at ";" outside quotes.
Tokens SplitTokens(std::string text);
std::string JoinTokens(const Tokens& tokens);
// True when a token, written into a token text, is cut back out as it is
// whatever stands beside it, and is no operator: then a token list and its
// token text reduce alike.
bool IsCleanToken(std::string_view token);

// The operator token of the next operation of a level: the leftmost one;
// on the logical level a NOT written right after another logical operator
// is its right operand and goes first. npos when the level is done.
std::size_t NextOperation(Level level, const Tokens& tokens);

// Before the additive level: a leading minus (of a value put in by a call)
// must not read as an operator; one token alone stays as it is.
void MarkLeadingMinus(Tokens& tokens);

// Operand rules that need no lookup: a quoted token, TRUE or FALSE, a
// number ("~" read as "-"). False when the token is a name; `name` is then
// the token with a leading "~" read as "-".
bool LiteralOperand(std::string_view token, std::string& value, std::uint8_t& kind, std::string& name);
// The kind of an item's value (its quotes dropped for a string).
std::uint8_t ItemOperand(std::string& value);

// A looked-up operand: its kind and value, the value held here or, for a
// value known beforehand, referred to.
struct Operand {
  std::uint8_t kind = kindUnknown;
  std::string value;
  const std::string* known = nullptr;
  const std::string& Value() const { return known ? *known : value; }
};

// Whether the operation of an operator code of the comparison or logical
// level makes the whole expression empty when nothing stands left of it
// (NOT takes only a right operand).
inline bool NeedsLeftOperand(char op) { return std::string_view("=\\<>!|^$&").find(op) != std::string_view::npos; }

// The result of an operation of the multiplicative to logical levels on
// its looked-up operands (NOT uses the right one only), written into
// `out`; false when the value of the whole expression becomes the empty
// text.
bool Combine(char op, const Operand& left, const Operand& right, std::string& out);

class TokenOperations {
public:
  TokenOperations(OperandSource& operands, const TOutFunctionCall& outCall) : operands_(operands), outCall_(outCall) {}

  // Performs the operation whose operator token is at `at`; gives the
  // index of its result token, or npos when the value of the whole
  // expression becomes the empty text.
  std::size_t Apply(Level level, Tokens& tokens, std::size_t at);
  // The result of a call: the name token and the argument token as they
  // stand beside the call mark.
  std::string CallResult(const std::string& nameToken, const std::string& argToken);
  // The value of the first remaining token, re-quoted when a string.
  std::string FinalValue(const std::string& token);

private:
  std::string CallArguments(const std::string& argToken);

  OperandSource& operands_;
  const TOutFunctionCall& outCall_;
};

#pragma once
// The reduction of a token text, shared by the reference evaluator and the
// fast one: the levels, the operation that each operator performs on its
// neighbouring tokens, and the operand rules. The evaluators differ only
// in how they find the next operation and keep the token list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/values/operandsource.h"
#include "script/values/scripthooks.h"
#include "script/values/scriptvalue.h"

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
// The tokens written out and cut again, as the reduction does after an
// operation whose result may be cut otherwise; the text written is charged
// (workmeter.h).
Tokens RecutTokens(const Tokens& tokens);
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

inline const ScriptValue kNone;

// A looked-up operand: its kind and value, the value referred to where it
// is (a literal, a result, a variable) or held here.
struct Operand {
  Operand() = default;
  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;

  std::uint8_t kind = kindUnknown;
  const ScriptValue* known = nullptr;
  std::optional<ScriptValue> held;
  bool inGlobal = false;  // known is a global variable's value

  // Room for a value the lookup makes.
  ScriptValue& Hold() {
    known = &held.emplace();
    return *held;
  }
  std::string& HoldText() { return Hold().MutableText(); }
  bool Holding() const { return held.has_value() && known == &*held; }
  // A value referred to is copied here, so that it stays as it was read.
  void Keep() {
    if (known && !Holding()) {
      ScriptValue copy = *known;
      Hold() = std::move(copy);
    }
    inGlobal = false;
  }
  // The empty text when nothing was looked up (the left of NOT).
  const ScriptValue& Value() const { return known ? *known : kNone; }
  // The value as a value of its own: what is held here, or a copy.
  ScriptValue Take() { return Holding() ? std::move(*held) : Value(); }
};

// Whether the operation of an operator code of the comparison or logical
// level makes the whole expression empty when nothing stands left of it
// (NOT takes only a right operand).
inline bool NeedsLeftOperand(char op) { return std::string_view("=\\<>!|^$&").find(op) != std::string_view::npos; }

// The result of an operation of the multiplicative to logical levels on
// its looked-up operands (NOT uses the right one only), written into
// `out`; false when the value of the whole expression becomes the empty
// text. A number result is a whole number kept as its number, or else its
// text with the negative marker; see TokenText.
bool Combine(char op, const Operand& left, const Operand& right, ScriptValue& out);

// Combine for the common case of two whole numbers, done inline, on the
// numbers, `numberKind` telling whether the left operand is of a number
// kind: false, having changed nothing, when Combine must do it (a result
// that is no whole number, an error to raise).
[[gnu::always_inline]] inline bool CombineWholeNumbers(char op, double x, double y, bool numberKind, ScriptValue& out) {
  double number = 0;
  switch (op) {
    case '*': number = x * y; break;
    case '-': number = x - y; break;
    case '+':
      if (!numberKind) return false;
      number = x + y;
      break;
    case '%':
    case '?': {
      // Both within 32 bits, no division by zero, no overflow.
      if (x < -2147483647.0 || x > 2147483647.0 || y < -2147483647.0 || y > 2147483647.0 || y == 0) return false;
      const int i = static_cast<int>(x), j = static_cast<int>(y);
      out.SetWhole(op == '%' ? i % j : i / j);
      return true;
    }
    case '=':
    case '\\':
    case '<':
    case '>':
    case '!':
    case '|':
      if (!numberKind) return false;
      out.SetTruth(op == '='    ? x == y
                   : op == '\\' ? x != y
                   : op == '<'  ? x < y
                   : op == '>'  ? x > y
                   : op == '!'  ? x <= y
                                : x >= y);
      return true;
    default: return false;
  }
  // The sum, difference or product of whole numbers below 1E15 is a whole
  // number: only its size is left to tell.
  if (!(number < 1e15 && number > -1e15)) return false;
  out.SetWhole(number);
  return true;
}

inline bool IsNumberKind(std::uint8_t kind) { return kind >= kindInteger && kind <= kindRealArray; }

// The same on two looked-up operands; false also when either is no whole
// number.
inline bool CombineWhole(char op, const Operand& left, const Operand& right, ScriptValue& out) {
  const ScriptValue& a = left.Value();
  const ScriptValue& b = right.Value();
  if (!a.IsWhole() || !b.IsWhole()) return false;
  return CombineWholeNumbers(op, a.WholeNumber(), b.WholeNumber(), IsNumberKind(left.kind), out);
}

// A result as it stands in a token text: a whole number with the negative
// marker, anything else as its text.
std::string TokenText(const ScriptValue& result);
// Whether a result, written into a token text, is cut back out as it is
// (IsCleanToken).
inline bool IsCleanResult(const ScriptValue& result) {
  return result.IsWhole() || result.IsTruth() || IsCleanToken(result.Text());
}
// Whether a value is TRUE, in any case; a truth kept as such is read
// inline, since every condition asks.
bool IsTrueText(const ScriptValue& value);
inline bool IsTrue(const ScriptValue& value) { return value.IsTruth() ? value.TruthHolds() : IsTrueText(value); }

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

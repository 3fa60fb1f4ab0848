#include "script/eval/exp.h"

#include "script/eval/indexlists.h"
#include "script/eval/reduction.h"
#include "script/values/scripttext.h"

void TExp::Compile(std::string_view expression) {
  RewrittenExpression rewritten = RewriteExpression(expression);
  expression_ = std::move(rewritten.tokenText);
  items_ = std::move(rewritten.items);
  // Literals have no side effects and are cut out before any group, so
  // their values are ready before a group that uses them is computed.
  for (TItem& item : items_)
    if (item.text.find('"') != std::string::npos) item.value = EvaluateText(item.text);
  // Inner groups were created after the groups that hold them, and a right
  // sibling after its left one, so this order computes inner values first
  // and runs the right call of two before the left.
  for (std::size_t i = items_.size(); i-- > 0;) {
    const std::string& text = items_[i].text;
    if (text.find('"') != std::string::npos) continue;
    items_[i].value = text.find(',') != std::string::npos ? text : EvaluateText(text);
  }
}

void TExp::PrepareAndCompile(std::string_view expression) { Compile(ReplaceIndexLists(std::string(expression))); }

std::string TExp::ResolveName(std::string_view target) { return ReplaceIndexLists(std::string(target)); }

std::string TExp::ReplaceIndexLists(std::string text) {
  return ::ReplaceIndexLists(std::move(text), [this](const std::string& piece) {
    Compile(piece);
    return Evaluate();
  });
}

std::string TExp::Evaluate() { return EvaluateText(expression_); }

std::string TExp::ValueOf(std::string_view expression) {
  PrepareAndCompile(expression);
  return Evaluate();
}

std::uint8_t TExp::GetOperand(std::string_view token, std::string& value) {
  std::uint8_t kind = kindUnknown;
  std::string name;
  if (LiteralOperand(token, value, kind, name)) return kind;
  for (const TItem& item : items_) {
    if (item.name != name) continue;
    value = item.value;
    return ItemOperand(value);
  }
  value.clear();
  if (!valueHook_) return kindUnknown;
  valueHook_(name, value, kind);
  if (kind == kindUnknown) {
    value.clear();
  } else if (kind == kindString) {
    value = script::DropQuotes(value);
  }
  return kind;
}

// The string model: after every operation the token text is written out
// and cut into tokens again.
std::string TExp::EvaluateText(const std::string& text) {
  if (script::IsTrueFalse(text)) return text;
  TokenOperations operations(*this, outCall_);
  Tokens tokens = SplitTokens(text);
  if (text.size() >= 2 && text[0] == '"' && text[text.size() - 2] == '"') {
    std::string value;
    GetOperand(tokens.front(), value);
    return script::Quote(value);
  }
  // The fast engine writes its token list out only from the first result
  // that could be cut otherwise; the cuts from there on are charged, as it
  // charges them.
  bool written = false;
  for (Level level : kLevels) {
    if (level == Level::Additive) MarkLeadingMinus(tokens);
    for (std::size_t at; (at = NextOperation(level, tokens)) != script::npos;) {
      const std::size_t result = operations.Apply(level, tokens, at);
      if (result == script::npos) return "";
      written = written || !IsCleanToken(tokens[result]);
      tokens = written ? RecutTokens(tokens) : SplitTokens(JoinTokens(tokens));
    }
  }
  return tokens.empty() ? std::string() : operations.FinalValue(tokens.front());
}

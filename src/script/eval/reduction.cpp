#include "script/eval/reduction.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "script/values/builtins.h"
#include "script/values/numbertext.h"
#include "script/values/scripttext.h"
#include "script/values/workmeter.h"

std::string_view OperatorsOf(Level level) {
  switch (level) {
    case Level::Calls: return "`";
    case Level::Multiplicative: return "*/%?";
    case Level::Additive: return "+-";
    case Level::Comparison: return "=\\<>!|";
    default: return "^$&#";
  }
}

bool IsOperatorToken(std::string_view token, std::string_view ops) {
  return token.size() == 1 && ops.find(token[0]) != std::string_view::npos;
}

namespace {

// The operands beside the operator at `at`; a missing one is the empty text.
struct Operation {
  std::size_t first, last;
  std::string left, right;
};

Operation OperandsAt(const Tokens& tokens, std::size_t at) {
  Operation op{at, at, "", ""};
  if (at > 0) {
    op.first = at - 1;
    op.left = tokens[at - 1];
  }
  if (at + 1 < tokens.size()) {
    op.last = at + 1;
    op.right = tokens[at + 1];
  }
  return op;
}

std::size_t Splice(Tokens& tokens, const Operation& op, std::string result) {
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(op.first + 1),
               tokens.begin() + static_cast<std::ptrdiff_t>(op.last + 1));
  tokens[op.first] = std::move(result);
  return op.first;
}

bool IsNumberText(std::string_view t) {
  for (char c : t)
    if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;
  return true;
}

int CheckedDivision(int a, int b, bool remainder) {
  if (b == 0) script::ScriptError("Division by zero");
  if (a == INT_MIN && b == -1) script::ScriptError("Integer overflow");
  return remainder ? a % b : a / b;
}

bool IsIntegerKind(std::uint8_t kind) { return kind == kindInteger || kind == kindIntegerArray; }

}  // namespace

// The pieces that CutOutsideQuotes would cut one after another, found by
// moving a start through the text instead of cutting its front off, so that
// a long text splits in linear time. Each search looks at the rest as the
// cut text would be; the next quote is remembered until it is passed.
Tokens SplitTokens(std::string text) {
  constexpr auto npos = std::string_view::npos;
  const std::string_view all = text;
  Tokens tokens;
  std::size_t pos = 0;
  std::size_t quote = all.find('"');  // the first quote at or after pos, or npos
  while (pos < all.size()) {
    std::string part;
    while (pos < all.size()) {
      const std::string_view rest = all.substr(pos);
      const std::size_t cut = gbk::find(rest, ';');
      if (cut == npos) {
        part.append(rest);
        pos = all.size();
        break;
      }
      if (quote != npos && quote < pos) quote = all.find('"', pos);
      const std::size_t q1 = quote == npos ? npos : quote - pos;
      const std::size_t q2 = q1 == npos || cut < q1 ? npos : rest.find('"', q1 + 1);
      if (q1 == npos || cut < q1 || q2 == npos || cut > q2) {
        part.append(rest.substr(0, cut));
        pos += cut + 1;
        break;
      }
      // The ";" lies inside the first quoted stretch: keep the stretch.
      part.append(rest.substr(0, q2 + 1));
      pos += q2 + 1;
    }
    tokens.push_back(std::move(part));
  }
  return tokens;
}

std::string JoinTokens(const Tokens& tokens) {
  std::string text;
  for (const std::string& t : tokens) {
    text += t;
    text += ';';
  }
  return text;
}

Tokens RecutTokens(const Tokens& tokens) {
  std::string text = JoinTokens(tokens);
  script::ChargeBytes(text.size());
  return SplitTokens(std::move(text));
}

bool IsCleanToken(std::string_view token) {
  if (token.size() == 1 && std::string_view("`*/%?+-=\\<>!|^$&#").find(token[0]) != std::string_view::npos)
    return false;
  if (std::count(token.begin(), token.end(), '"') % 2 != 0) return false;
  // With an even number of quotes every stretch the cut examines closes
  // inside the token, so cutting the token alone tells: it is cut back out
  // whole when the cut finds no ";" outside the quoted stretches it keeps
  // (as QuoteCutter::Next looks; a ";" is never half of a character).
  for (std::size_t at = 0;;) {
    const std::string_view rest = token.substr(at);
    const std::size_t p = rest.find(';');
    if (p == std::string_view::npos) return true;
    const std::size_t q1 = rest.find('"');
    const std::size_t q2 = q1 == std::string_view::npos || p < q1 ? std::string_view::npos : rest.find('"', q1 + 1);
    if (q1 == std::string_view::npos || p < q1 || q2 == std::string_view::npos || p > q2) return false;
    at += q2 + 1;
  }
}

std::size_t NextOperation(Level level, const Tokens& tokens) {
  std::string_view ops = OperatorsOf(level);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (!IsOperatorToken(tokens[k], ops)) continue;
    if (level == Level::Logical && tokens[k] != "#" && k > 0 && k + 1 < tokens.size() && tokens[k + 1] == "#") {
      std::size_t at = k + 1;
      while (at + 1 < tokens.size() && tokens[at + 1] == "#") ++at;
      return at;
    }
    return k;
  }
  return script::npos;
}

void MarkLeadingMinus(Tokens& tokens) {
  if (tokens.size() > 1 && !tokens[0].empty() && tokens[0][0] == '-') tokens[0][0] = '~';
}

bool LiteralOperand(std::string_view token, std::string& value, std::uint8_t& kind, std::string& name) {
  if (std::size_t q1 = token.find('"'); q1 != std::string_view::npos) {
    // The token without its first two quotes.
    std::size_t q2 = token.find('"', q1 + 1);
    value.assign(token.substr(0, q1));
    if (q2 == std::string_view::npos) {
      value.append(token.substr(q1 + 1));
    } else {
      value.append(token.substr(q1 + 1, q2 - q1 - 1));
      value.append(token.substr(q2 + 1));
    }
    kind = kindString;
    return true;
  }
  if ((token.size() == 4 || token.size() == 5) && script::IsTrueFalse(token)) {
    value.assign(token);
    kind = kindBoolean;
    return true;
  }
  // A number, a leading "~" read as "-".
  bool number = IsNumberText(!token.empty() && token[0] == '~' ? token.substr(1) : token);
  std::string& text = number ? value : name;
  text.assign(token);
  if (!text.empty() && text[0] == '~') text[0] = '-';
  if (number) kind = kindInteger;
  return number;
}

std::uint8_t ItemOperand(std::string& value) {
  if (script::IsTrueFalse(value)) return kindBoolean;
  if (value.find('"') != std::string::npos) {
    // The first and last characters dropped, in place.
    if (value.size() < 2) {
      value.clear();
    } else {
      value.pop_back();
      value.erase(0, 1);
    }
    return kindString;
  }
  return kindInteger;
}

namespace {

// A number result: a whole number below 1E15 kept as its number, anything
// else written out with the negative marker.
[[gnu::noinline]] void WriteNumber(ScriptValue& out, double number) {
  std::string text = script::NumberText(number);
  if (text[0] == '-') text[0] = '~';
  out = std::move(text);
}

inline void SetNumber(ScriptValue& out, double number) {
  if (ScriptValue::IsWholeNumber(number)) out.SetWhole(number);
  else WriteNumber(out, number);
}

inline void SetInteger(ScriptValue& out, int number) { out.SetWhole(number); }
inline void SetTruth(ScriptValue& out, bool holds) { out.SetTruth(holds); }

}  // namespace

std::string TokenText(const ScriptValue& result) {
  return result.IsWhole() ? script::WithNegativeMarker(result.Text()) : result.Text();
}

bool IsTrueText(const ScriptValue& value) { return !value.IsWhole() && gbk::equalsNoCase(value.Text(), "TRUE"); }

bool Combine(char op, const Operand& left, const Operand& right, ScriptValue& out) {
  const ScriptValue& a = left.Value();
  const ScriptValue& b = right.Value();
  // Every operation reads its operands (a number's text included).
  script::ChargeValue(a);
  script::ChargeValue(b);
  switch (op) {
    case '*': {
      double x = a.Float(), y = b.Float();
      SetNumber(out, x * y);
      return true;
    }
    case '/': {
      double x = a.Float(), y = b.Float();
      if (y == 0) script::ScriptError("Division by zero");
      SetNumber(out, x / y);
      return true;
    }
    case '%':
    case '?': {
      int x = a.Int(), y = b.Int();
      SetInteger(out, CheckedDivision(x, y, op == '%'));
      return true;
    }
    case '-': {
      double x = a.Float(), y = b.Float();
      SetNumber(out, x - y);
      return true;
    }
    case '+':
      if (left.kind == kindString) {
        const std::string& x = a.Text();
        const std::string& y = b.Text();
        script::CheckTextLength(x.size() + y.size());
        script::ChargeNewText(x.size() + y.size());
        std::string joined;
        joined.reserve(x.size() + y.size() + 2);
        joined += '"';
        joined += x;
        joined += y;
        joined += '"';
        out = std::move(joined);
        return true;
      }
      if (left.kind >= kindInteger && left.kind <= kindRealArray) {
        double x = a.Float(), y = b.Float();
        SetNumber(out, x + y);
        return true;
      }
      // Anything else added gives the empty text, and the reduction goes on.
      out = ScriptValue();
      return true;
    case '#':
      if (right.kind == kindBoolean) {
        SetTruth(out, !IsTrue(b));
        return true;
      }
      if (IsIntegerKind(right.kind)) {
        SetInteger(out, ~b.Int());
        return true;
      }
      return false;
    case '^':
    case '$':
    case '&':
      if (left.kind == kindBoolean) {
        bool x = IsTrue(a), y = IsTrue(b);
        SetTruth(out, op == '^' ? (x && y) : op == '$' ? (x || y) : (x != y));
        return true;
      }
      if (IsIntegerKind(left.kind)) {
        int x = a.Int(), y = b.Int();
        SetInteger(out, op == '^' ? (x & y) : op == '$' ? (x | y) : (x ^ y));
        return true;
      }
      return false;
    default: break;
  }
  // Comparisons.
  int order = 0;
  std::uint8_t kind = left.kind;
  if (kind == kindInteger || kind == kindReal || kind == kindIntegerArray || kind == kindRealArray) {
    double x = a.Float(), y = b.Float();
    order = x < y ? -1 : x > y ? 1 : 0;
  } else if (kind == kindString && op != '!' && op != '|') {
    int c = a.Text().compare(b.Text());
    order = c < 0 ? -1 : c > 0 ? 1 : 0;
  } else if (kind == kindBoolean && (op == '=' || op == '\\')) {
    order = gbk::equalsNoCase(a.Text(), b.Text()) ? 0 : 1;
  } else {
    return false;
  }
  bool holds = false;
  switch (op) {
    case '=': holds = order == 0; break;
    case '\\': holds = order != 0; break;
    case '<': holds = order < 0; break;
    case '>': holds = order > 0; break;
    case '!': holds = order <= 0; break;
    default: holds = order >= 0; break;
  }
  SetTruth(out, holds);
  return true;
}

std::size_t TokenOperations::Apply(Level level, Tokens& tokens, std::size_t at) {
  Operation op = OperandsAt(tokens, at);
  if (level == Level::Calls) return Splice(tokens, op, CallResult(op.left, op.right));
  char code = tokens[at][0];
  if (at == 0 && NeedsLeftOperand(code)) return script::npos;
  Operand left, right;
  if (code == '#') {
    op.first = at;  // NOT takes the token on its right only
  } else {
    left.kind = operands_.GetOperand(op.left, left.HoldText());
  }
  right.kind = operands_.GetOperand(op.right, right.HoldText());
  ScriptValue result;
  if (!Combine(code, left, right, result)) return script::npos;
  return Splice(tokens, op, TokenText(result));
}

std::string TokenOperations::FinalValue(const std::string& token) {
  // A string with just its two quotes is its own value.
  if (token.size() >= 2 && token.front() == '"' && token.back() == '"' && token.find('"', 1) == token.size() - 1)
    return token;
  // A number or a truth value, the usual result, is its own value (the
  // negative marker read as a minus), as the operand lookup would find.
  if (IsNumberText(!token.empty() && token[0] == '~' ? std::string_view(token).substr(1) : token) ||
      script::IsTrueFalse(token)) {
    std::string value = token;
    if (!value.empty() && value[0] == '~') value[0] = '-';
    return value;
  }
  std::string value;
  if (operands_.GetOperand(token, value) == kindString) return script::Quote(value);
  return value;
}

std::string TokenOperations::CallArguments(const std::string& argToken) {
  std::string list;
  if (operands_.GetOperand(argToken, list) == kindString) list = script::Quote(list);
  std::string args;
  for (QuoteCutter cut(list, ','); !cut.Done();) {
    std::string piece = cut.Next();
    if (cut.Done()) piece = CutOutsideQuotes(piece, ';');
    std::string value;
    if (operands_.GetOperand(piece, value) == kindString) value = script::Quote(value);
    script::ChargeBytes(value.size());
    args += value;
    args += ',';
  }
  return args;
}

std::string TokenOperations::CallResult(const std::string& nameToken, const std::string& argToken) {
  std::string name = gbk::upper(nameToken);
  if (std::optional<std::string> builtIn = CallBuiltIn(name, argToken, operands_))
    return script::WithNegativeMarker(std::move(*builtIn));
  std::string args = CallArguments(argToken);
  return outCall_ ? outCall_(name, args) : std::string();
}

/*
 * Evaluates script expressions by rewriting them into a ";"-separated token text plus named items,
 * then reducing that text one operator at a time. Compile stores the token text in expression_ and
 * fills items_ with their values; Evaluate and GetOperand read that shared state, so Compile must
 * run before either. ReplaceIndexLists calls Compile for each index piece and so replaces that
 * state, which is why PrepareAndCompile runs it before its own Compile. EvaluateText applies the
 * levels in precedence order (calls, multiplicative, additive, comparison, logical), each reducing
 * the leftmost operator of its level until none is left, with GetOperand turning every operand
 * token into a value text and a kind.
 */
#include "script/exp.h"

#include <climits>

#include "script/builtins.h"
#include "script/number_text.h"
#include "script/script_text.h"

namespace {

// The call operator token; it sits between the name token on its left and the argument token on
// its right.
constexpr char kCallMark = '`';

// The tokens of a token text: the pieces cut at ";" outside quotes.
std::vector<std::string> SplitTokens(std::string text) {
  // CutOutsideQuotes removes the first piece from the front of text, so the loop ends once the
  // whole text is used up.
  std::vector<std::string> tokens;
  while (!text.empty()) tokens.push_back(CutOutsideQuotes(text, ';'));
  return tokens;
}

// Each token is followed by ";", the last one included, so {"2","*","3"} becomes "2;*;3;".
std::string JoinTokens(const std::vector<std::string>& tokens) {
  std::string text;
  for (const std::string& t : tokens) {
    text += t;
    text += ';';
  }
  return text;
}

// Index of the leftmost token that is one of the operator codes `ops`.
std::size_t FindOperator(const std::vector<std::string>& tokens, std::string_view ops) {
  // Only a token of exactly one character can be an operator, so a token such as "-5" is an
  // operand.
  for (std::size_t k = 0; k < tokens.size(); ++k)
    if (tokens[k].size() == 1 && ops.find(tokens[k][0]) != std::string_view::npos) return k;
  return script::npos;
}

// The operands beside the operator at `k`; a missing one is the empty text.
struct Operation {
  std::size_t first, last;
  std::string left, right;
};

// For tokens {2,*,3} and k=1 this gives first=0, last=2, left "2" and right "3"; at k=0 first
// stays 0 and left stays empty.
Operation OperandsAt(const std::vector<std::string>& tokens, std::size_t k) {
  Operation op{k, k, "", ""};
  if (k > 0) {
    op.first = k - 1;
    op.left = tokens[k - 1];
  }
  if (k + 1 < tokens.size()) {
    op.last = k + 1;
    op.right = tokens[k + 1];
  }
  return op;
}

// Replaces the range first..last with one result token: {2,*,3,+,1} with first=0 and last=2
// becomes {6,+,1}.
void Splice(std::vector<std::string>& tokens, const Operation& op, std::string result) {
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(op.first + 1),
               tokens.begin() + static_cast<std::ptrdiff_t>(op.last + 1));
  tokens[op.first] = std::move(result);
}

// Accepts any mix of signs, dots and digits, and the empty text too, so a missing operand reads as
// a number.
bool IsNumberText(std::string_view t) {
  for (char c : t)
    if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;
  return true;
}

int CheckedDivision(int a, int b, bool remainder) {
  if (b == 0) script::ScriptError("Division by zero");
  // INT_MIN / -1 has no int result, so it is reported instead of being computed.
  if (a == INT_MIN && b == -1) script::ScriptError("Integer overflow");
  return remainder ? a % b : a / b;
}

}  // namespace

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
    // A text with a comma is an argument list and stays as text, to be cut into arguments when the
    // call runs.
    items_[i].value = text.find(',') != std::string::npos ? text : EvaluateText(text);
  }
}

// Index lists are replaced first because ReplaceIndexLists compiles each index piece itself; the
// Compile that follows leaves the state for the whole expression.
void TExp::PrepareAndCompile(std::string_view expression) { Compile(ReplaceIndexLists(std::string(expression))); }

std::string TExp::ResolveName(std::string_view target) { return ReplaceIndexLists(std::string(target)); }

std::string TExp::ReplaceIndexLists(std::string text) {
  // Brackets inside string literals are text, not index lists.
  if (script::FindOutsideQuotes(text, '[') == script::npos) return text;
  // Each pass takes the first "]" and the last "[" before it, which is the innermost list.
  // "a[b[1]]" becomes "a[b{1}]" and then "a{v}", where v is the value of b{1}.
  for (;;) {
    std::size_t close = script::FindOutsideQuotes(text, ']');
    std::size_t open = close == script::npos ? script::FindOutsideQuotes(text, '[')
                                             : script::FindLastOutsideQuotes(text, '[', close);
    if (close == script::npos) {
      if (open == script::npos) break;
      script::ScriptError("Missing ']' in '" + text + "'");
    }
    if (open == script::npos) script::ScriptError("Missing '[' in '" + text + "'");
    std::string list = text.substr(open + 1, close - open - 1);
    std::string values;
    bool firstPiece = true;
    while (!list.empty()) {
      // Each comma piece is compiled and evaluated on its own, and the values are joined with
      // commas.
      std::string piece = CutOutsideQuotes(list, ',');
      Compile(piece);
      if (!firstPiece) values += ',';
      values += Evaluate();
      firstPiece = false;
    }
    // Braces mark a list that is already done, so the next search does not find its brackets
    // again.
    text.replace(open, close + 1 - open, "{" + values + "}");
  }
  // After the loop, single braces outside quotes become brackets again, giving the index lists as
  // values in brackets.
  bool inQuote = false;
  for (std::size_t i = 0; i < text.size(); i = script::NextChar(text, i)) {
    if (text[i] == '"') inQuote = !inQuote;
    if (inQuote) continue;
    if (script::IsSingle(text, i, '{')) text[i] = '[';
    else if (script::IsSingle(text, i, '}')) text[i] = ']';
  }
  return text;
}

std::string TExp::Evaluate() { return EvaluateText(expression_); }

std::string TExp::ValueOf(std::string_view expression) {
  PrepareAndCompile(expression);
  return Evaluate();
}

std::uint8_t TExp::GetOperand(std::string_view token, std::string& value) {
  // For a quoted token the first two quotes are removed, wherever they stand, and the rest is
  // kept.
  if (token.find('"') != std::string_view::npos) {
    value = std::string(token);
    for (int n = 0; n < 2; ++n)
      if (std::size_t q = value.find('"'); q != std::string::npos) value.erase(q, 1);
    return kindString;
  }
  if (script::IsTrueFalse(token)) {
    value = std::string(token);
    return kindBoolean;
  }
  std::string name(token);
  // A leading "~" is the negative marker; it is read as "-" both for the number test and for the
  // name lookup.
  if (!name.empty() && name[0] == '~') name[0] = '-';
  if (IsNumberText(name)) {
    value = std::move(name);
    return kindInteger;
  }
  // The first item with a matching name is used; its stored value is tagged boolean, string with
  // its outer quotes dropped, or else integer.
  for (const TItem& item : items_) {
    if (item.name != name) continue;
    value = item.value;
    if (script::IsTrueFalse(value)) return kindBoolean;
    if (value.find('"') != std::string::npos) {
      value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
      return kindString;
    }
    return kindInteger;
  }
  value.clear();
  // Without a hook an unknown name gives the empty text and kindUnknown; if the hook also leaves
  // the kind unknown, the value is cleared.
  if (!valueHook_) return kindUnknown;
  std::uint8_t kind = kindUnknown;
  valueHook_(name, value, kind);
  if (kind == kindUnknown) {
    value.clear();
  } else if (kind == kindString) {
    value = script::DropQuotes(value);
  }
  return kind;
}

std::string TExp::EvaluateText(const std::string& text) {
  if (script::IsTrueFalse(text)) return text;
  // A text whose first character and second-to-last character are quotes, as one quoted token
  // followed by its ";" is, is returned as its value quoted again.
  if (text.size() >= 2 && text[0] == '"' && text[text.size() - 2] == '"') {
    std::string value;
    GetOperand(SplitTokens(text).front(), value);
    return script::Quote(value);
  }
  std::string s = text;
  // Each pass splits s again, so a result that holds a ";" outside quotes becomes several tokens
  // for the next step. The loop returns the step that stopped it, None or Empty.
  auto runLevel = [&](Step (TExp::*reduce)(Tokens&)) {
    for (;;) {
      Tokens tokens = SplitTokens(s);
      Step step = (this->*reduce)(tokens);
      if (step != Step::Done) return step;
      s = JoinTokens(tokens);
    }
  };
  runLevel(&TExp::ReduceCall);
  runLevel(&TExp::ReduceMultiplicative);
  // A leading minus of a value put in by a call must not read as the
  // operator; one token alone stays as it is.
  if (!s.empty() && s[0] == '-' && SplitTokens(s).size() > 1) s[0] = '~';
  runLevel(&TExp::ReduceAdditive);
  // Empty from the comparison or logical level makes the whole expression the empty text.
  if (runLevel(&TExp::ReduceComparison) == Step::Empty) return "";
  if (runLevel(&TExp::ReduceLogical) == Step::Empty) return "";
  Tokens tokens = SplitTokens(s);
  if (tokens.empty()) return "";
  std::string value;
  // Only the first remaining token gives the value; a string is quoted again.
  std::uint8_t kind = GetOperand(tokens.front(), value);
  return kind == kindString ? script::Quote(value) : value;
}

std::string TExp::CallArguments(const std::string& argToken) {
  std::string list;
  // A string argument token is quoted again so that commas inside it are not cut as separators.
  if (GetOperand(argToken, list) == kindString) list = script::Quote(list);
  std::string args;
  while (!list.empty()) {
    std::string piece = CutOutsideQuotes(list, ',');
    // Only the last piece is also cut at its first ";" outside quotes.
    if (list.empty()) piece = CutOutsideQuotes(piece, ';');
    std::string value;
    if (GetOperand(piece, value) == kindString) value = script::Quote(value);
    // Every value is followed by a comma, the last one included: the values 1 and "x" give 1,"x",.
    args += value;
    args += ',';
  }
  return args;
}

TExp::Step TExp::ReduceCall(Tokens& tokens) {
  std::size_t k = FindOperator(tokens, std::string_view(&kCallMark, 1));
  if (k == script::npos) return Step::None;
  Operation op = OperandsAt(tokens, k);
  // The name token is upper-cased before the built-ins and the outside call see it.
  std::string name = script::Upper(op.left);
  std::string result;
  if (std::optional<std::string> builtIn = CallBuiltIn(name, op.right, *this)) {
    result = script::WithNegativeMarker(std::move(*builtIn));
  } else {
    std::string args = CallArguments(op.right);
    // Without an outside call handler an unknown function gives the empty result token.
    if (outCall_) result = outCall_(name, args);
  }
  Splice(tokens, op, std::move(result));
  return Step::Done;
}

TExp::Step TExp::ReduceMultiplicative(Tokens& tokens) {
  std::size_t k = FindOperator(tokens, "*/%?");
  if (k == script::npos) return Step::None;
  Operation op = OperandsAt(tokens, k);
  std::string a, b;
  GetOperand(op.left, a);
  GetOperand(op.right, b);
  std::string result;
  switch (tokens[k][0]) {
    case '*': result = script::FormatNumber(script::ToFloat(a) * script::ToFloat(b)); break;
    case '/': {
      double x = script::ToFloat(a), y = script::ToFloat(b);
      if (y == 0) script::ScriptError("Division by zero");
      result = script::FormatNumber(x / y);
      break;
    }
    // "%" gives the remainder and "?" the quotient, both computed on ints.
    default: {
      int x = script::ToInt(a), y = script::ToInt(b);
      result = std::to_string(CheckedDivision(x, y, tokens[k][0] == '%'));
      break;
    }
  }
  Splice(tokens, op, script::WithNegativeMarker(std::move(result)));
  return Step::Done;
}

TExp::Step TExp::ReduceAdditive(Tokens& tokens) {
  std::size_t k = FindOperator(tokens, "+-");
  if (k == script::npos) return Step::None;
  Operation op = OperandsAt(tokens, k);
  std::string a, b;
  std::uint8_t kind = GetOperand(op.left, a);
  GetOperand(op.right, b);
  std::string result;
  // Subtraction always works on numbers; "+" depends on the kind of the left operand.
  if (tokens[k][0] == '-') {
    result = script::FormatNumber(script::ToFloat(a) - script::ToFloat(b));
  } else if (kind == kindString) {
    result = script::Quote(a + b);
  } else if (kind >= kindInteger && kind <= kindRealArray) {
    result = script::FormatNumber(script::ToFloat(a) + script::ToFloat(b));
  }
  Splice(tokens, op, script::WithNegativeMarker(std::move(result)));
  return Step::Done;
}

TExp::Step TExp::ReduceComparison(Tokens& tokens) {
  std::size_t k = FindOperator(tokens, "=\\<>!|");
  if (k == script::npos) return Step::None;
  // A comparison with nothing on its left makes the whole expression empty.
  if (k == 0) return Step::Empty;
  Operation op = OperandsAt(tokens, k);
  std::string a, b;
  std::uint8_t kind = GetOperand(op.left, a);
  GetOperand(op.right, b);
  char code = tokens[k][0];
  int order = 0;
  if (kind == kindInteger || kind == kindReal || kind == kindIntegerArray || kind == kindRealArray) {
    double x = script::ToFloat(a), y = script::ToFloat(b);
    order = x < y ? -1 : x > y ? 1 : 0;
  } else if (kind == kindString && code != '!' && code != '|') {
    int c = a.compare(b);
    order = c < 0 ? -1 : c > 0 ? 1 : 0;
  } else if (kind == kindBoolean && (code == '=' || code == '\\')) {
    order = script::SameNoCase(a, b) ? 0 : 1;
  } else {
    return Step::Empty;
  }
  bool holds = false;
  switch (code) {
    case '=': holds = order == 0; break;
    case '\\': holds = order != 0; break;
    case '<': holds = order < 0; break;
    case '>': holds = order > 0; break;
    case '!': holds = order <= 0; break;
    default: holds = order >= 0; break;
  }
  Splice(tokens, op, holds ? "TRUE" : "FALSE");
  return Step::Done;
}

TExp::Step TExp::ReduceNot(Tokens& tokens, std::size_t at) {
  Operation op{at, at, "", ""};
  if (at + 1 < tokens.size()) {
    op.last = at + 1;
    op.right = tokens[at + 1];
  }
  std::string value;
  std::uint8_t kind = GetOperand(op.right, value);
  std::string result;
  if (kind == kindBoolean) {
    result = script::SameNoCase(value, "TRUE") ? "FALSE" : "TRUE";
  } else if (kind == kindInteger || kind == kindIntegerArray) {
    result = script::WithNegativeMarker(std::to_string(~script::ToInt(value)));
  } else {
    return Step::Empty;
  }
  Splice(tokens, op, std::move(result));
  return Step::Done;
}

TExp::Step TExp::ReduceLogical(Tokens& tokens) {
  std::size_t k = FindOperator(tokens, "^$&#");
  if (k == script::npos) return Step::None;
  // A NOT that stands leftmost is reduced first and uses only the token on its right.
  if (tokens[k] == "#") return ReduceNot(tokens, k);
  if (k == 0) return Step::Empty;
  // A NOT written right after another logical operator is its right
  // operand: a AND NOT b.
  if (k + 1 < tokens.size() && tokens[k + 1] == "#") {
    // In a run of NOTs the last one, next to its operand, is reduced first. For {a,^,#,#,b} it
    // turns "#,b" into one token, and the next pass reduces the remaining "#".
    std::size_t at = k + 1;
    while (at + 1 < tokens.size() && tokens[at + 1] == "#") ++at;
    return ReduceNot(tokens, at);
  }
  Operation op = OperandsAt(tokens, k);
  std::string a, b;
  std::uint8_t kind = GetOperand(op.left, a);
  GetOperand(op.right, b);
  char code = tokens[k][0];
  std::string result;
  // The kind of the left operand decides whether the operation is logical on truth values or
  // bitwise on ints; any other kind makes the expression empty.
  if (kind == kindBoolean) {
    bool x = script::SameNoCase(a, "TRUE"), y = script::SameNoCase(b, "TRUE");
    bool r = code == '^' ? (x && y) : code == '$' ? (x || y) : (x != y);
    result = r ? "TRUE" : "FALSE";
  } else if (kind == kindInteger || kind == kindIntegerArray) {
    int x = script::ToInt(a), y = script::ToInt(b);
    int r = code == '^' ? (x & y) : code == '$' ? (x | y) : (x ^ y);
    result = script::WithNegativeMarker(std::to_string(r));
  } else {
    return Step::Empty;
  }
  Splice(tokens, op, std::move(result));
  return Step::Done;
}

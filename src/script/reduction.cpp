/*
 * Rewrites an expression held as a list of tokens, one precedence level at a time. NextOperation
 * finds the next operator of a level, and TokenOperations::Apply replaces that operator and its
 * neighbours with one result token through Splice. Apply returns the index of that result token,
 * or npos where the operation does not apply. Operands are read through operands_.GetOperand,
 * whose kind chooses the arithmetic. Results are text: strings are quoted, booleans are TRUE or
 * FALSE, and numbers pass through WithNegativeMarker. FinalValue reads the first remaining token.
 */
#include "script/reduction.h"

#include <climits>
#include <optional>

#include "script/builtins.h"
#include "script/number_text.h"
#include "script/script_text.h"

namespace {

// Calls put a backtick between the name and its argument token. Comparison uses "\" for not-equal,
// "!" for less-or-equal and "|" for greater-or-equal. The default case serves Logical: "^" and,
// "$" or, "&" xor, "#" not.
std::string_view OperatorsOf(Level level) {
  switch (level) {
    case Level::Calls: return "`";
    case Level::Multiplicative: return "*/%?";
    case Level::Additive: return "+-";
    case Level::Comparison: return "=\\<>!|";
    default: return "^$&#";
  }
}

// Only a one-character token can be an operator, so "+5" or a quoted "+" is read as an operand.
bool IsOperatorToken(const std::string& token, std::string_view ops) {
  return token.size() == 1 && ops.find(token[0]) != std::string_view::npos;
}

// The operands beside the operator at `at`; a missing one is the empty text.
struct Operation {
  // These are the first and last indices of the span that the result replaces; each equals the
  // operator's index when that side's operand is missing.
  std::size_t first, last;
  std::string left, right;
};

// For example, tokens [a, +, b] with at 1 give first 0, last 2, left "a" and right "b".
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

// Erases first+1 through last and writes the result at first. For example, [x, a, +, b, y] with
// first 1 and last 3 becomes [x, r, y], and 1 is returned.
std::size_t Splice(Tokens& tokens, const Operation& op, std::string result) {
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(op.first + 1),
               tokens.begin() + static_cast<std::ptrdiff_t>(op.last + 1));
  tokens[op.first] = std::move(result);
  return op.first;
}

// Signs and dots may appear anywhere, so "1-2" passes, and empty text passes.
bool IsNumberText(std::string_view t) {
  for (char c : t)
    if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;
  return true;
}

int CheckedDivision(int a, int b, bool remainder) {
  if (b == 0) script::ScriptError("Division by zero");
  // INT_MIN / -1 overflows int, so it must be caught before the division runs.
  if (a == INT_MIN && b == -1) script::ScriptError("Integer overflow");
  return remainder ? a % b : a / b;
}

bool IsIntegerKind(std::uint8_t kind) { return kind == kindInteger || kind == kindIntegerArray; }

}  // namespace

Tokens SplitTokens(std::string text) {
  Tokens tokens;
  while (!text.empty()) tokens.push_back(CutOutsideQuotes(text, ';'));
  return tokens;
}

// Every token, including the last, gets a trailing semicolon, so [a, b] gives "a;b;".
std::string JoinTokens(const Tokens& tokens) {
  std::string text;
  for (const std::string& t : tokens) {
    text += t;
    text += ';';
  }
  return text;
}

// A token is clean when it is not a lone operator character, its quotes balance, and any semicolon
// sits inside quotes. Such a token comes back unchanged after it is joined and split again.
bool IsCleanToken(std::string_view token) {
  if (token.size() == 1 && std::string_view("`*/%?+-=\\<>!|^$&#").find(token[0]) != std::string_view::npos)
    return false;
  std::size_t quotes = 0;
  bool semicolon = false;
  for (char c : token) {
    quotes += c == '"';
    semicolon |= c == ';';
  }
  if (quotes % 2 != 0) return false;
  if (!semicolon) return true;
  // With an even number of quotes every stretch the cut examines closes
  // inside the token, so cutting the token alone tells.
  std::string text(token);
  text += ';';
  // The cut must give back the whole token and use up the text; an outside semicolon would stop it
  // early.
  return CutOutsideQuotes(text, ';') == token && text.empty();
}

// Scans left to right, so operators of one level reduce left to right.
std::size_t NextOperation(Level level, const Tokens& tokens) {
  std::string_view ops = OperatorsOf(level);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (!IsOperatorToken(tokens[k], ops)) continue;
    // When a binary logical operator is followed by a run of "#", the last "#" is returned, so the
    // not nearest the operand goes first. For example, [a, ^, #, #, b] returns 3.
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
  // This applies only when other tokens follow. LiteralOperand turns "~" back into "-".
  if (tokens.size() > 1 && !tokens[0].empty() && tokens[0][0] == '-') tokens[0][0] = '~';
}

// A literal fills value and kind and returns true; any other token is copied into name and returns
// false.
bool LiteralOperand(std::string_view token, std::string& value, std::uint8_t& kind, std::string& name) {
  if (token.find('"') != std::string_view::npos) {
    value = std::string(token);
    for (int n = 0; n < 2; ++n)
      if (std::size_t q = value.find('"'); q != std::string::npos) value.erase(q, 1);
    kind = kindString;
    return true;
  }
  if ((token.size() == 4 || token.size() == 5) && script::IsTrueFalse(token)) {
    value = std::string(token);
    kind = kindBoolean;
    return true;
  }
  // A leading "~" reads as "-".
  bool number = token.empty() || token[0] == '~' || IsNumberText(token.substr(0, 1));
  number = number && IsNumberText(token.substr(token.empty() ? 0 : 1));
  std::string& text = number ? value : name;
  text.assign(token);
  if (!text.empty() && text[0] == '~') text[0] = '-';
  if (number) kind = kindInteger;
  return number;
}

std::uint8_t ItemOperand(std::string& value) {
  if (script::IsTrueFalse(value)) return kindBoolean;
  if (value.find('"') != std::string::npos) {
    // Strips the first and last characters, assuming they are the enclosing quotes.
    value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
    return kindString;
  }
  return kindInteger;
}

std::size_t TokenOperations::Apply(Level level, Tokens& tokens, std::size_t at) {
  switch (level) {
    case Level::Calls: return Call(tokens, at);
    case Level::Multiplicative: return Multiplicative(tokens, at);
    case Level::Additive: return Additive(tokens, at);
    case Level::Comparison: return Comparison(tokens, at);
    // The logical level holds "#", the only one-operand operator, so it goes to Not.
    default: return tokens[at] == "#" ? Not(tokens, at) : Logical(tokens, at);
  }
}

std::string TokenOperations::FinalValue(const Tokens& tokens) {
  if (tokens.empty()) return "";
  std::string value;
  std::uint8_t kind = operands_.GetOperand(tokens.front(), value);
  return kind == kindString ? script::Quote(value) : value;
}

// Resolves the argument token to a list and re-quotes it if it is a string. The list is split at
// commas outside quotes, and each piece is resolved, quoted if a string, and given a trailing
// comma.
std::string TokenOperations::CallArguments(const std::string& argToken) {
  std::string list;
  if (operands_.GetOperand(argToken, list) == kindString) list = script::Quote(list);
  std::string args;
  while (!list.empty()) {
    std::string piece = CutOutsideQuotes(list, ',');
    // On the last piece, anything from a semicolon outside quotes onward is dropped.
    if (list.empty()) piece = CutOutsideQuotes(piece, ';');
    std::string value;
    if (operands_.GetOperand(piece, value) == kindString) value = script::Quote(value);
    args += value;
    args += ',';
  }
  return args;
}

std::size_t TokenOperations::Call(Tokens& tokens, std::size_t at) {
  Operation op = OperandsAt(tokens, at);
  std::string name = script::Upper(op.left);
  std::string result;
  // Built-ins are matched by their upper-case name. Other names go to the host hook, and with no
  // hook set the result token is empty.
  if (std::optional<std::string> builtIn = CallBuiltIn(name, op.right, operands_)) {
    result = script::WithNegativeMarker(std::move(*builtIn));
  } else {
    std::string args = CallArguments(op.right);
    if (outCall_) result = outCall_(name, args);
  }
  return Splice(tokens, op, std::move(result));
}

std::size_t TokenOperations::Multiplicative(Tokens& tokens, std::size_t at) {
  Operation op = OperandsAt(tokens, at);
  std::string a, b;
  operands_.GetOperand(op.left, a);
  operands_.GetOperand(op.right, b);
  std::string result;
  // "*" and "/" use floating point. "%" gives the remainder and "?" the truncated quotient on
  // ints, so 7?2 gives 3, 7%2 gives 1 and -7?2 gives -3.
  switch (tokens[at][0]) {
    case '*': result = script::FormatNumber(script::ToFloat(a) * script::ToFloat(b)); break;
    case '/': {
      double x = script::ToFloat(a), y = script::ToFloat(b);
      if (y == 0) script::ScriptError("Division by zero");
      result = script::FormatNumber(x / y);
      break;
    }
    default: {
      int x = script::ToInt(a), y = script::ToInt(b);
      result = std::to_string(CheckedDivision(x, y, tokens[at][0] == '%'));
      break;
    }
  }
  return Splice(tokens, op, script::WithNegativeMarker(std::move(result)));
}

std::size_t TokenOperations::Additive(Tokens& tokens, std::size_t at) {
  Operation op = OperandsAt(tokens, at);
  std::string a, b;
  // The left operand's kind alone chooses the operation.
  std::uint8_t kind = operands_.GetOperand(op.left, a);
  operands_.GetOperand(op.right, b);
  std::string result;
  // "-" is always numeric. "+" joins two strings, adds kinds from kindInteger through
  // kindRealArray, and gives an empty token for any other kind.
  if (tokens[at][0] == '-') {
    result = script::FormatNumber(script::ToFloat(a) - script::ToFloat(b));
  } else if (kind == kindString) {
    result = script::Quote(a + b);
  } else if (kind >= kindInteger && kind <= kindRealArray) {
    result = script::FormatNumber(script::ToFloat(a) + script::ToFloat(b));
  }
  return Splice(tokens, op, script::WithNegativeMarker(std::move(result)));
}

std::size_t TokenOperations::Comparison(Tokens& tokens, std::size_t at) {
  // npos leaves the tokens unchanged when the left operand is missing or the kind does not support
  // the operator.
  if (at == 0) return script::npos;
  Operation op = OperandsAt(tokens, at);
  std::string a, b;
  std::uint8_t kind = operands_.GetOperand(op.left, a);
  operands_.GetOperand(op.right, b);
  char code = tokens[at][0];
  int order = 0;
  // Numbers compare as doubles. Strings compare bytewise and only for "=", "\", "<" and ">".
  // Booleans compare case-insensitively and only for equality.
  if (kind == kindInteger || kind == kindReal || kind == kindIntegerArray || kind == kindRealArray) {
    double x = script::ToFloat(a), y = script::ToFloat(b);
    order = x < y ? -1 : x > y ? 1 : 0;
  } else if (kind == kindString && code != '!' && code != '|') {
    int c = a.compare(b);
    order = c < 0 ? -1 : c > 0 ? 1 : 0;
  } else if (kind == kindBoolean && (code == '=' || code == '\\')) {
    order = script::SameNoCase(a, b) ? 0 : 1;
  } else {
    return script::npos;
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
  return Splice(tokens, op, holds ? "TRUE" : "FALSE");
}

std::size_t TokenOperations::Not(Tokens& tokens, std::size_t at) {
  // Only the right operand is used, and the span covers "#" and that operand.
  Operation op{at, at, "", ""};
  if (at + 1 < tokens.size()) {
    op.last = at + 1;
    op.right = tokens[at + 1];
  }
  std::string value;
  std::uint8_t kind = operands_.GetOperand(op.right, value);
  std::string result;
  if (kind == kindBoolean) {
    result = script::SameNoCase(value, "TRUE") ? "FALSE" : "TRUE";
  } else if (IsIntegerKind(kind)) {
    // Bitwise complement, so #5 gives -6.
    result = script::WithNegativeMarker(std::to_string(~script::ToInt(value)));
  } else {
    return script::npos;
  }
  return Splice(tokens, op, std::move(result));
}

std::size_t TokenOperations::Logical(Tokens& tokens, std::size_t at) {
  if (at == 0) return script::npos;
  Operation op = OperandsAt(tokens, at);
  std::string a, b;
  std::uint8_t kind = operands_.GetOperand(op.left, a);
  operands_.GetOperand(op.right, b);
  char code = tokens[at][0];
  std::string result;
  // Booleans are combined logically and integer kinds bitwise. For example, 6^3 gives 2, 6$3 gives
  // 7 and 6&3 gives 5.
  if (kind == kindBoolean) {
    bool x = script::SameNoCase(a, "TRUE"), y = script::SameNoCase(b, "TRUE");
    bool r = code == '^' ? (x && y) : code == '$' ? (x || y) : (x != y);
    result = r ? "TRUE" : "FALSE";
  } else if (IsIntegerKind(kind)) {
    int x = script::ToInt(a), y = script::ToInt(b);
    int r = code == '^' ? (x & y) : code == '$' ? (x | y) : (x ^ y);
    result = script::WithNegativeMarker(std::to_string(r));
  } else {
    return script::npos;
  }
  return Splice(tokens, op, std::move(result));
}

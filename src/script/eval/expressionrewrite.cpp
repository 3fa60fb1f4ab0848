#include "script/eval/expressionrewrite.h"

#include <cstring>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "script/values/numbertext.h"
#include "script/values/scripttext.h"

namespace {

constexpr char kCallMark = '`';

std::string ItemName(int number) { return "RE_" + std::to_string(number) + "_RE"; }

bool IsWordEnd(char c) { return c != '\0' && std::strchr(" ()*+-/<=>`", c) != nullptr; }
bool IsCallNameEnd(char c) { return c != '\0' && std::strchr(" *+-/<=>`", c) != nullptr; }

class Rewriter {
public:
  RewrittenExpression result;

  std::string Rewrite(std::string s, int depth) {
    CutLiterals(s);
    for (std::size_t i = 0; i < s.size(); i = gbk::nextChar(s, i)) {
      if (gbk::isSingle(s, i, '{')) s[i] = '[';
      else if (gbk::isSingle(s, i, '}')) s[i] = ']';
    }
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.insert(s.begin(), '0');
    CutGroups(s, depth);
    return Tokenize(RemoveBlanksAroundCommas(s));
  }

private:
  int counter_ = 0;

  // Both cuts build the rewritten text in one pass: what is cut is
  // replaced by its item name, and the search goes on behind it (a name
  // holds no quote and no parenthesis), so a long text is rewritten in
  // linear time.
  void CutLiterals(std::string& s) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t q1; (q1 = s.find('"', pos)) != std::string::npos;) {
      std::string name = ItemName(++counter_);
      std::size_t q2 = s.find('"', q1 + 1);
      if (q2 == std::string::npos) script::ScriptError("Unterminated string in '" + out + s.substr(pos) + "'");
      std::size_t end = q2 + 1;
      // Three quotes in a row are the string of one quote.
      if (q2 == q1 + 1 && end < s.size() && s[end] == '"') ++end;
      result.items.push_back({name, s.substr(q1, end - q1) + ";", ""});
      out.append(s, pos, q1 - pos);
      out += name;
      pos = end;
    }
    if (pos == 0) return;
    out.append(s, pos);
    s = std::move(out);
  }

  void CutGroups(std::string& s, int depth) {
    std::string out;
    std::size_t pos = 0;
    // Where the word before the next "(" starts in `out`: just after the
    // last character that ends a call name.
    std::size_t nameStart = 0;
    auto copy = [&](std::size_t end) {
      for (std::size_t i = pos; i < end; i = gbk::nextChar(s, i)) {
        if (gbk::nextChar(s, i) == i + 1 && IsCallNameEnd(s[i])) nameStart = out.size() + (i - pos) + 1;
      }
      out.append(s, pos, end - pos);
      pos = end;
    };
    for (std::size_t open; (open = FindFrom(s, '(', pos)) != script::npos;) {
      if (depth >= limits::kExpressionNesting)
        script::ScriptError(limits::Refuse("the groups that may nest in an expression"));
      std::string name = ItemName(++counter_);
      std::size_t close = MatchingClose(s, open);
      if (close == script::npos) script::ScriptError("Missing ')' in '" + out + s.substr(pos) + "'");
      copy(open);
      // The call name: the word directly before "(".
      std::string callName = out.substr(nameStart);
      out.resize(nameStart);
      std::string inner = s.substr(open + 1, close - open - 1);
      std::string text = callName.empty() ? inner : callName + kCallMark + "(" + inner + ")";
      std::size_t index = result.items.size();
      result.items.push_back({name, "", ""});
      out += name;
      pos = close + 1;
      std::string rewritten = Rewrite(std::move(text), depth + 1);
      result.items[index].text = std::move(rewritten);
    }
    if (pos == 0) return;
    copy(s.size());
    s = std::move(out);
  }

  // gbk::find from `from`, a character start, without walking the text
  // before it again.
  static std::size_t FindFrom(const std::string& s, char c, std::size_t from) {
    std::size_t at = gbk::find(std::string_view(s).substr(from), c);
    return at == script::npos ? script::npos : at + from;
  }

  static std::size_t MatchingClose(const std::string& s, std::size_t open) {
    int nesting = 0;
    for (std::size_t i = open; i < s.size(); i = gbk::nextChar(s, i)) {
      if (gbk::nextChar(s, i) != i + 1) continue;
      if (s[i] == '(') ++nesting;
      else if (s[i] == ')' && --nesting == 0) return i;
    }
    return script::npos;
  }

  static std::string RemoveBlanksAroundCommas(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == ' ') {
        std::size_t j = i;
        while (j < s.size() && s[j] == ' ') ++j;
        bool besideComma = (j < s.size() && s[j] == ',') || (!out.empty() && out.back() == ',');
        if (!besideComma) out.append(j - i, ' ');
        i = j - 1;
        continue;
      }
      out += s[i];
    }
    return out;
  }
};

// The one-character code of an operator word, or 0.
char OperatorWordCode(std::string_view word) {
  std::string upper = gbk::upper(word);
  if (upper == "AND") return '^';
  if (upper == "OR") return '$';
  if (upper == "XOR") return '&';
  if (upper == "NOT") return '#';
  if (upper == "MOD") return '%';
  if (upper == "DIV") return '?';
  return 0;
}

}  // namespace

std::string Tokenize(std::string_view s) {
  std::string out;
  bool afterOperator = true;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t start = i;
    while (i < s.size() && !(gbk::nextChar(s, i) == i + 1 && IsWordEnd(s[i]))) i = gbk::nextChar(s, i);
    if (i > start) {
      std::string_view word = s.substr(start, i - start);
      // A word written directly before a call mark is a call name, never
      // an operator word: NOT(x) calls a function named NOT.
      char code = (i < s.size() && s[i] == kCallMark) ? 0 : OperatorWordCode(word);
      if (code) {
        out += code;
        afterOperator = true;
      } else {
        out += word;
        afterOperator = false;
      }
      out += ';';
    }
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size() || !IsWordEnd(s[i])) continue;
    char op = s[i++];
    if (op == '<' && i < s.size() && s[i] == '=') op = '!', ++i;
    else if (op == '<' && i < s.size() && s[i] == '>') op = '\\', ++i;
    else if (op == '>' && i < s.size() && s[i] == '=') op = '|', ++i;
    if (op == '-' && afterOperator) {
      out += '~';
    } else {
      out += op;
      out += ';';
    }
    afterOperator = true;
  }
  return out;
}

RewrittenExpression RewriteExpression(std::string_view text) {
  if (text.size() > limits::kExpressionLength)
    script::ScriptError(limits::Refuse("the " + std::to_string(limits::kExpressionLength) + " bytes of an expression"));
  Rewriter rewriter;
  rewriter.result.tokenText = rewriter.Rewrite(std::string(text), 0);
  return std::move(rewriter.result);
}

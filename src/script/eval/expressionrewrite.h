#pragma once
// The compile step of the expression evaluator: the rewrite of an
// expression text into a token text with its literal and group items. It
// is a pure function of the text, so a rewrite may be kept and reused.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TItem {
  std::string name;   // RE_<n>_RE
  std::string text;   // the rewritten text of the literal or group
  std::string value;  // filled by the evaluator
};

struct RewrittenExpression {
  std::string tokenText;
  std::vector<TItem> items;  // in creation order, numbered from 1
};

// Cuts literals and groups into items (nested groups rewritten the same
// way, sharing one numbering), turns "{" "}" into "[" "]", puts "0" before a
// leading sign and writes the token text. An unclosed literal, a "("
// without its ")" and a text longer than 64 KiB are script errors.
RewrittenExpression RewriteExpression(std::string_view text);

// The token text of a text without literals and groups: words and
// one-character operator codes, each followed by ";".
std::string Tokenize(std::string_view text);

#pragma once
// Compiled forms of expression texts for the fast evaluator. The rewrite of
// a text into tokens and items, and the order in which its operations
// reduce the tokens, depend on the text alone; they are made once and
// shared by every block of a program.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/eval/expressionengine.h"
#include "script/eval/reduction.h"
#include "script/values/builtins.h"

// An operand of an operation: one of the text's own tokens, or the result
// of an earlier operation.
struct OperandRef {
  std::int32_t token = -1;
  std::int32_t step = -1;
  bool Exists() const { return token >= 0 || step >= 0; }
};

// What one of the text's own tokens is as an operand, known before any
// lookup: a literal value, an item, a name to look up, or a token holding
// an index slot (looked up when filled).
struct TokenClass {
  enum Type : std::uint8_t { Name, Literal, Item, Slotted };
  Type type = Name;
  std::uint8_t kind = 0;
  bool plain = false;       // Name: letters, digits, "_" and "." only, so it can be bound
  std::string name;         // Name: the name
  ScriptValue literal;      // Literal: the value
  std::uint32_t index = 0;  // Item: the item; Name, element: the name's number in its expression
  // Slotted: the token is a plain name (in `name`) with one index list
  // whose pieces are these slots, one after another, so its value is an element read
  // directly once the slots are filled.
  bool element = false;
  std::vector<std::uint32_t> elementSlots;
};

// A call written as a name and its argument token: the name as the call
// goes out (upper-cased), and the built-in function it calls, if any.
struct CallSite {
  std::string upperName;
  const BuiltInFunction* builtIn = nullptr;
  mutable CallTarget target;
};

struct PlanStep {
  Level level;
  char op;
  OperandRef left, right;
  // The token list after the step: the entry of `survivor` (the first
  // token the step took) holds its result, and the `removed` entries after
  // it are gone.
  std::uint32_t survivor = 0;
  std::uint8_t removed = 0;
  // A call whose name is a token of the text: its entry in `calls`.
  std::int32_t call = -1;
};

// An operand of a direct operation (see CompiledText::direct), found
// without looking at its token.
struct DirectOperandRef {
  enum Source : std::uint8_t { Result, Number, Text, Item, Name, Element };
  Source source = Result;
  std::uint8_t kind = 0;  // Number: the literal's kind
  // Result: the step; Text, Element: the token; Item: the item; Name: the
  // name's number.
  std::uint32_t index = 0;
  double number = 0;  // Number: the whole number
};

struct DirectStep {
  char op = 0;
  DirectOperandRef left, right;
};

// One token text: its tokens and the operations that reduce it, in order,
// as long as every result put in is a clean token. The token lists on the
// way are kept where the fast evaluator looks at them (entering the
// additive level, at the end) and can be made again for any other step, so
// that the compiled form grows with the length of the text.
struct CompiledText {
  std::string text;
  Tokens tokens;
  std::vector<TokenClass> classes;
  std::vector<PlanStep> steps;
  std::vector<OperandRef> additiveLayout;  // the token list after additiveStart operations
  std::vector<OperandRef> finalLayout;     // the token list after every operation
  std::size_t additiveStart = 0;           // operations before the additive level
  bool hasCalls = false;                   // an operation of the calls level
  bool trueFalse = false;                  // the text is TRUE or FALSE: the value as it is
  bool literal = false;                    // the text of a literal item
  // When every operation combines or compares numbers or compares texts,
  // its operands whole-number or string literals, items, plain names or
  // results, and the last result is the value: the operations, to run on
  // the values where they stand. Empty otherwise.
  std::vector<DirectStep> direct;
  // Tokens holding an index slot (see IndexListTemplate).
  std::vector<std::uint32_t> slotTokens;
  std::vector<CallSite> calls;

  // The token list after the first `done` operations.
  std::vector<OperandRef> LayoutAfter(std::size_t done) const;
};

// One piece of an argument list, as a call looks it up.
struct ArgumentPiece {
  std::string token;
  TokenClass operand;
};

struct CompiledItem {
  std::string name;
  bool literal = false;
  bool argumentList = false;  // keeps its text as its value
  ScriptValue literalValue;
  CompiledText compiled;
  // An argument list without index slots: the pieces a call cuts it into.
  std::vector<ArgumentPiece> pieces;
};

struct CompiledExpression {
  CompiledText top;
  std::vector<CompiledItem> items;
  // How many name tokens and argument pieces are numbered for binding.
  std::uint32_t names = 0;
};

// An expression whose index lists stand side by side (none inside
// another): its text between the lists, the pieces of each list, and the
// expression compiled with a slot in place of each piece's value. Values
// made of letters, digits, "_" and "." fill the slots without changing how
// the text is rewritten.
struct IndexListTemplate {
  bool usable = false;
  std::vector<std::string> originalSegments;  // as written, for falling back
  std::vector<std::string> lists;             // each list as written, without brackets
  std::vector<std::vector<std::string>> pieces;
  std::vector<std::string> segments;                   // braces read as brackets
  std::shared_ptr<const CompiledExpression> compiled;  // null when the rewrite fails
};

// The marker of slot k inside a token: "\x01" k "\x02".
std::string SlotMarker(std::size_t k);
// The marker of the quoted string bound to a routine's parameter k, a
// literal of its own: a double quote, "\x03" k "\x04", a double quote.
std::string QuotedSlotMarker(std::size_t k);
// k for the text of a literal item that is such a marker, else -1.
int QuotedSlotNumber(std::string_view itemText);
// Replaces the slot markers of a token by their values (one per piece, in
// the order of the lists and their pieces).
std::string FillSlots(const std::string& token, const std::vector<std::string>& values);

class ExpressionCache {
public:
  // The compiled rewrite of a text (index lists left as they are); throws
  // the script error of a text that cannot be rewritten.
  std::shared_ptr<const CompiledExpression> Compiled(const std::string& text);
  // Whether the text holds an index list ("[" outside quotes).
  bool HasIndexLists(const std::string& text);
  std::shared_ptr<const IndexListTemplate> Template(const std::string& text);

private:
  struct Entry {
    std::shared_ptr<const CompiledExpression> compiled;
    std::shared_ptr<const IndexListTemplate> lists;
    std::int8_t hasLists = -1;
  };
  Entry& Find(const std::string& text);

  std::unordered_map<std::string, Entry> entries_;
  std::size_t bytes_ = 0;  // of the texts kept
  Entry passing_;          // what is known of a text too long to keep, while it is asked about
};

std::shared_ptr<const CompiledExpression> CompileExpression(std::string_view text);
// The item number of a name of the form RE_<n>_RE, or 0.
std::size_t ItemNumber(std::string_view name);

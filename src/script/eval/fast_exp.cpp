/*
 * Evaluates expressions by running compiled plans that the ExpressionCache keeps for each text.
 * ValueOf and ResolveName first ask the cache whether a text holds index lists. A text without
 * lists is compiled and passed to Run, which gives every item its value, innermost group first,
 * and then reduces the top text. For a text with lists, each list piece is evaluated first: if
 * every value is a plain word, the values fill the slots of the template's compiled expression;
 * otherwise the text is written out with the values known so far and finished the general way.
 * Every evaluation shares current_, itemValues_ and the scratch vectors, so each Run sets current_
 * before it reduces.
 */
#include "script/eval/fast_exp.h"

#include "script/eval/index_lists.h"
#include "script/script_text.h"

namespace {

// An empty value also counts as plain; any other character could change how the filled text is
// rewritten, so it sends the evaluation off the slot path.
bool IsPlainWord(const std::string& value) {
  for (char c : value)
    if (!gbk::isWordChar(c) && c != '.') return false;
  return true;
}

}  // namespace

// An item is read only when its number falls within the current expression's items and the item
// there has exactly this name; any other name, such as one numbered past the items, goes to the
// value hook.
std::uint8_t FastExp::GetOperand(std::string_view token, std::string& value) {
  std::uint8_t kind = kindUnknown;
  std::string name;
  if (LiteralOperand(token, value, kind, name)) return kind;
  if (current_) {
    std::size_t n = ItemNumber(name);
    if (n >= 1 && n <= current_->items.size() && current_->items[n - 1].name == name) {
      value = itemValues_[n - 1];
      return ItemOperand(value);
    }
  }
  return LookUpName(name, value);
}

// With no hook, or when the hook reports the name as unknown, the value is empty and the kind is
// kindUnknown; a string value comes back without its quotes.
std::uint8_t FastExp::LookUpName(const std::string& name, std::string& value) {
  value.clear();
  if (!valueHook_) return kindUnknown;
  std::uint8_t kind = kindUnknown;
  valueHook_(name, value, kind);
  if (kind == kindUnknown) {
    value.clear();
  } else if (kind == kindString) {
    script::DropQuotesInPlace(value);
  }
  return kind;
}

// The text's operations run on their operands directly; the token list is
// written out only when a result could be cut differently, and from there
// on it is reduced as the reference does.
std::string FastExp::Reduce(const CompiledText& text, const std::vector<std::string>* slots) {
  if (text.trueFalse) return text.text;
  TokenOperations operations(*this, outCall_);
  std::vector<std::string>& filled = filled_;
  // Only the tokens in slotTokens are filled; filled_ is reused from call to call, and its other
  // entries are never read.
  if (slots) {
    filled.resize(text.tokens.size());
    for (std::uint32_t i : text.slotTokens) filled[i] = FillSlots(text.tokens[i], *slots);
  }
  auto tokenText = [&](std::int32_t i) -> const std::string& {
    const auto k = static_cast<std::size_t>(i);
    return slots && text.classes[k].type == TokenClass::Slotted ? filled[k] : text.tokens[k];
  };
  // A literal item is a single token, and its value is quoted again for the text that encloses it.
  if (text.literal) {
    std::string value;
    GetOperand(tokenText(0), value);
    return script::Quote(value);
  }
  std::vector<std::string>& results = results_;
  results.resize(text.steps.size());
  // An operand that is neither a token nor a step reads as the empty text.
  static const std::string none;
  auto textOf = [&](const OperandRef& ref) -> const std::string& {
    if (ref.step >= 0) return results[static_cast<std::size_t>(ref.step)];
    return ref.token >= 0 ? tokenText(ref.token) : none;
  };
  // Uses the token's compile-time class where it settles the operand: a literal is pointed to
  // rather than parsed again, and an item or name skips the literal check; step results and other
  // tokens go through GetOperand.
  auto look = [&](const OperandRef& ref, Operand& out) {
    if (ref.token >= 0) {
      const TokenClass& c = text.classes[static_cast<std::size_t>(ref.token)];
      switch (c.type) {
        case TokenClass::Literal:
          out.kind = c.kind;
          out.known = &c.value;
          return;
        case TokenClass::Item:
          out.value = itemValues_[c.item];
          out.kind = ItemOperand(out.value);
          return;
        case TokenClass::Name: out.kind = LookUpName(c.value, out.value); return;
        default: break;
      }
    }
    out.kind = GetOperand(textOf(ref), out.value);
  };
  const std::size_t count = text.steps.size();
  // Runs to count inclusive so that the additive-level check also happens when every operation
  // lies before that level (additiveStart == count).
  for (std::size_t k = 0; k <= count; ++k) {
    if (k == text.additiveStart) {
      // Entering the additive level: a leading minus of a result put in by
      // a call is no operator.
      const std::vector<OperandRef>& layout = text.additiveLayout;
      // '~' is the code Tokenize writes for a unary minus; when the layout has a single entry
      // there is nothing to subtract from, so that entry is left alone.
      if (layout.size() > 1 && layout[0].step >= 0) {
        std::string& first = results[static_cast<std::size_t>(layout[0].step)];
        if (!first.empty() && first[0] == '-') first[0] = '~';
      }
    }
    if (k == count) break;
    const PlanStep& step = text.steps[k];
    if (step.level == Level::Calls) {
      results[k] = operations.CallResult(textOf(step.left), textOf(step.right));
    } else {
      // When the operator needs a left operand and has none, the whole value is empty.
      if (!step.left.Exists() && NeedsLeftOperand(step.op)) return "";
      Operand left, right;
      // '#' (NOT) takes only its right operand.
      if (step.op != '#') look(step.left, left);
      look(step.right, right);
      if (!Combine(step.op, left, right, results[k])) return "";
    }
    // A result that is not a clean token could be cut into different tokens, so from the next step
    // on the written token list is reduced, starting at this step's level.
    if (!IsCleanToken(results[k])) return ReduceWritten(text, k + 1, step.level, textOf, operations);
  }
  const std::vector<OperandRef>& last = text.finalLayout;
  // An empty final layout gives the empty string.
  return last.empty() ? std::string() : operations.FinalValue(textOf(last[0]));
}

template <typename TextOf>
std::string FastExp::ReduceWritten(const CompiledText& text, std::size_t done, Level from, const TextOf& textOf,
                                   TokenOperations& operations) {
  // Writes the layout after `done` steps with the results in place, then joins and cuts it again
  // so the results split as the reference would split them; every later operation recuts the list
  // the same way, and any failed operation empties the whole value.
  Tokens tokens;
  for (const OperandRef& ref : text.LayoutAfter(done)) tokens.push_back(textOf(ref));
  tokens = SplitTokens(JoinTokens(tokens));
  for (Level level : kLevels) {
    if (level < from) continue;
    if (level == Level::Additive) MarkLeadingMinus(tokens);
    for (std::size_t at; (at = NextOperation(level, tokens)) != script::npos;) {
      if (operations.Apply(level, tokens, at) == script::npos) return "";
      tokens = SplitTokens(JoinTokens(tokens));
    }
  }
  return tokens.empty() ? std::string() : operations.FinalValue(tokens.front());
}

std::string FastExp::Run(const CompiledExpression& expression, const std::vector<std::string>* slots) {
  const std::vector<CompiledItem>& items = expression.items;
  itemValues_.assign(items.size(), std::string());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].literal) itemValues_[i] = items[i].literalValue;
  // Works in reverse because a group's nested groups are numbered after it, so they get values
  // before the group that names them; for "(a+(b))", RE_1_RE's text names RE_2_RE, which is
  // reduced first.
  for (std::size_t i = items.size(); i-- > 0;) {
    const CompiledItem& item = items[i];
    if (item.literal) continue;
    // An argument list keeps its text, with any slots filled, for the call to cut into pieces.
    if (item.argumentList) {
      itemValues_[i] = slots ? FillSlots(item.compiled.text, *slots) : item.compiled.text;
    } else {
      itemValues_[i] = Reduce(item.compiled, slots);
    }
  }
  return Reduce(expression.top, slots);
}

std::string FastExp::ValueOfCompiled(const std::string& text) {
  // held_ keeps the compiled expression alive while current_ points into it; the next call
  // replaces both.
  held_ = cache_->Compiled(text);
  current_ = held_.get();
  return Run(*current_, nullptr);
}

// Evaluates the pieces list by list and stops after the first list that has a value which is not a
// plain word; `done` counts the lists evaluated, that one included. For lists [i,j][k], a
// non-plain value of j leaves values {i, j} and done 1.
bool FastExp::PieceValues(const IndexListTemplate& lists, std::vector<std::string>& values, std::size_t& done) {
  values.clear();
  for (done = 0; done < lists.pieces.size();) {
    bool plain = true;
    for (const std::string& piece : lists.pieces[done]) {
      values.push_back(ValueOfCompiled(piece));
      plain = plain && IsPlainWord(values.back());
    }
    ++done;
    if (!plain) return false;
  }
  return true;
}

namespace {

// The values of one list joined as the list shows them.
std::string ListText(const IndexListTemplate& lists, const std::vector<std::string>& values, std::size_t list,
                     std::size_t& next) {
  std::string text;
  for (std::size_t p = 0; p < lists.pieces[list].size(); ++p) {
    if (p > 0) text += ',';
    text += values[next++];
  }
  return text;
}

}  // namespace

std::string FastExp::FinishLists(const IndexListTemplate& lists, const std::vector<std::string>& values,
                                 std::size_t done) {
  // Lists already evaluated are written with their values between braces, the others as they
  // stood; FinishIndexLists does the rest with this evaluator.
  std::string text = lists.originalSegments[0];
  std::size_t next = 0;
  for (std::size_t k = 0; k < lists.lists.size(); ++k) {
    if (k < done) {
      text += '{';
      text += ListText(lists, values, k, next);
      text += '}';
    } else {
      text += '[';
      text += lists.lists[k];
      text += ']';
    }
    text += lists.originalSegments[k + 1];
  }
  return FinishIndexLists(std::move(text), [this](const std::string& piece) { return ValueOfCompiled(piece); });
}

// A text with what the cache knows of it: compiled when it holds no index
// list (and rewrites without an error), else its index-list template.
namespace {
// The mark of texts prepared by a fast evaluator.
const char kFastPreparation = 0;
}  // namespace

// The preparer tag lets the PreparedText overloads recognize this type before they cast to it.
struct FastExp::Prepared : PreparedText {
  explicit Prepared(std::string text) : PreparedText(std::move(text), &kFastPreparation) {}
  std::shared_ptr<const CompiledExpression> compiled;
  std::shared_ptr<const IndexListTemplate> lists;
};

std::shared_ptr<const PreparedText> FastExp::Prepare(std::string text) {
  auto prepared = std::make_shared<Prepared>(std::move(text));
  if (cache_->HasIndexLists(prepared->text)) {
    prepared->lists = cache_->Template(prepared->text);
  } else {
    // A text that fails to compile gets no compiled form; ValueOf compiles it again later, and the
    // error is thrown then.
    try {
      prepared->compiled = cache_->Compiled(prepared->text);
    } catch (const std::exception&) {
      // The error comes when the text is evaluated, in its turn.
    }
  }
  return prepared;
}

std::string FastExp::ResolveLists(const std::string& text, const IndexListTemplate& lists) {
  // Without a usable template the general replacement runs; when all values are plain, the lists
  // are written back with their values, with braces turned into brackets.
  if (!lists.usable) return ReplaceIndexLists(text, [this](const std::string& p) { return ValueOfCompiled(p); });
  std::vector<std::string> values;
  std::size_t done = 0;
  if (!PieceValues(lists, values, done)) return FinishLists(lists, values, done);
  std::string resolved = lists.segments[0];
  std::size_t next = 0;
  for (std::size_t k = 0; k < lists.lists.size(); ++k) {
    resolved += '[';
    resolved += ListText(lists, values, k, next);
    resolved += ']';
    resolved += lists.segments[k + 1];
  }
  return resolved;
}

std::string FastExp::ValueWithLists(const std::string& text, const IndexListTemplate& lists) {
  if (!lists.usable) return ValueOfCompiled(ResolveLists(text, lists));
  std::vector<std::string> values;
  std::size_t done = 0;
  if (!PieceValues(lists, values, done)) return ValueOfCompiled(FinishLists(lists, values, done));
  // Runs the template's compiled form with the piece values filling its slots, in list and piece
  // order.
  current_ = lists.compiled.get();
  return Run(*current_, &values);
}

std::string FastExp::ResolveName(std::string_view target) {
  std::string text(target);
  if (!cache_->HasIndexLists(text)) return text;
  return ResolveLists(text, *cache_->Template(text));
}

namespace {

// Texts whose value is the text itself, with no lookup: digits, and one
// quoted string.
bool IsOwnValue(std::string_view text) {
  if (text.empty()) return false;
  // A quoted text counts only when no quote lies between its two ends, so two strings in a row are
  // not their own value.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.find('"', 1) == text.size() - 1;
  // Otherwise only bare digits count; a sign or a decimal point goes through the evaluator.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string FastExp::ValueOf(std::string_view expression) {
  if (IsOwnValue(expression)) return std::string(expression);
  std::string text(expression);
  if (!cache_->HasIndexLists(text)) return ValueOfCompiled(text);
  return ValueWithLists(text, *cache_->Template(text));
}

std::string FastExp::ResolveName(const PreparedText& target) {
  // A text prepared by another evaluator is handled from its text alone.
  if (target.preparer != &kFastPreparation) return ResolveName(std::string_view(target.text));
  const auto* prepared = static_cast<const Prepared*>(&target);
  return prepared->lists ? ResolveLists(prepared->text, *prepared->lists) : prepared->text;
}

std::string FastExp::ValueOf(const PreparedText& expression) {
  if (expression.preparer != &kFastPreparation) return ValueOf(std::string_view(expression.text));
  const auto* prepared = static_cast<const Prepared*>(&expression);
  if (prepared->lists) return ValueWithLists(prepared->text, *prepared->lists);
  // A missing compiled form means compiling failed at Prepare; compiling again here raises that
  // error now.
  if (!prepared->compiled) return ValueOfCompiled(prepared->text);
  current_ = prepared->compiled.get();
  return Run(*current_, nullptr);
}

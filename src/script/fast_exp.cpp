/*
 * Evaluates expressions through a shared cache of compiled forms, and resolves the index lists of
 * assignment targets. A compiled expression holds items that are evaluated before its top text.
 * Run fills itemValues_ with them, and GetOperand hands back an item's value when a token names it
 * as RE_<n>_RE, so current_ must point at the expression being run. A text with index lists is cut
 * into a template whose pieces are evaluated first. When every piece value is a plain word, the
 * template's own compiled expression runs with those values in its slots; otherwise the text is
 * written out with the values and evaluated anew. Prepare does the cache lookups once so the
 * PreparedText overloads can reuse them.
 */
#include "script/fast_exp.h"

#include "script/index_lists.h"
#include "script/script_text.h"

namespace {

// PieceValues puts only such values into a template's slots; any other value makes the text be
// written out. An empty value counts as plain.
bool IsPlainWord(const std::string& value) {
  for (char c : value)
    if (!script::IsWordChar(c) && c != '.') return false;
  return true;
}

// The item number of a name of the form RE_<n>_RE, or 0.
std::size_t ItemNumber(const std::string& name) {
  // Seven is the shortest such name: "RE_", one digit and "_RE". So "RE__RE" is turned away here.
  if (name.size() < 7 || name.compare(0, 3, "RE_") != 0 || name.compare(name.size() - 3, 3, "_RE") != 0) return 0;
  std::size_t n = 0;
  for (std::size_t i = 3; i + 3 < name.size(); ++i) {
    // A non-digit between the ends gives 0. So does a number already past 100000000 before another
    // digit is added. "RE_12_RE" gives 12.
    if (name[i] < '0' || name[i] > '9' || n > 100000000) return 0;
    n = n * 10 + static_cast<std::size_t>(name[i] - '0');
  }
  return n;
}

}  // namespace

std::uint8_t FastExp::GetOperand(std::string_view token, std::string& value) {
  std::uint8_t kind = kindUnknown;
  std::string name;
  if (LiteralOperand(token, value, kind, name)) return kind;
  if (current_) {
    std::size_t n = ItemNumber(name);
    // The name must also equal the item's own name. A name numbered past the item count, or not
    // matching, falls through to the value hook. "RE_0_RE" gives 0, which n >= 1 turns away.
    if (n >= 1 && n <= current_->items.size() && current_->items[n - 1].name == name) {
      value = itemValues_[n - 1];
      return ItemOperand(value);
    }
  }
  value.clear();
  // With no hook, an unknown name reads as empty with kind unknown.
  if (!valueHook_) return kindUnknown;
  valueHook_(name, value, kind);
  if (kind == kindUnknown) {
    value.clear();
  } else if (kind == kindString) {
    // String values come back without their quotes; Reduce quotes a literal's value again.
    value = script::DropQuotes(value);
  }
  return kind;
}

std::string FastExp::Reduce(const CompiledText& text, const std::vector<std::string>* slots) {
  // A truth-value text is its own result, with no tokens worked.
  if (text.trueFalse) return text.text;
  // The tokens are copied because slots and operations rewrite them; only the tokens listed in
  // slotTokens hold slot marks.
  Tokens tokens = text.tokens;
  if (slots)
    for (std::uint32_t i : text.slotTokens) tokens[i] = FillSlots(tokens[i], *slots);
  TokenOperations operations(*this, outCall_);
  if (text.literal) {
    std::string value;
    GetOperand(tokens.front(), value);
    return script::Quote(value);
  }
  // step walks text.plan, which holds (level, token position) pairs in the order they apply. A
  // level's plan ends at the first entry of another level.
  std::size_t step = 0;
  bool planned = true;
  for (Level level : kLevels) {
    if (level == Level::Additive) MarkLeadingMinus(tokens);
    for (;;) {
      std::size_t at;
      if (planned) {
        if (step >= text.plan.size() || text.plan[step].first != level) break;
        at = text.plan[step++].second;
      } else if ((at = NextOperation(level, tokens)) == script::npos) {
        break;
      }
      std::size_t result = operations.Apply(level, tokens, at);
      // One failed operation makes the whole expression empty.
      if (result == script::npos) return "";
      // A value that the token text would cut differently, or that reads as
      // an operator, ends the precomputed order: from here on the token
      // text is written out and cut again after every operation.
      if (!planned || !IsCleanToken(tokens[result])) {
        planned = false;
        tokens = SplitTokens(JoinTokens(tokens));
      }
    }
  }
  return operations.FinalValue(tokens);
}

std::string FastExp::Run(const CompiledExpression& expression, const std::vector<std::string>* slots) {
  const std::vector<CompiledItem>& items = expression.items;
  // itemValues_ is sized anew for this expression, and literal items are set before any item is
  // reduced.
  itemValues_.assign(items.size(), std::string());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].literal) itemValues_[i] = items[i].literalValue;
  // The other items run from last to first, so an item that names a higher-numbered item through
  // RE_<n>_RE finds that value already set.
  for (std::size_t i = items.size(); i-- > 0;) {
    const CompiledItem& item = items[i];
    if (item.literal) continue;
    if (item.argumentList) {
      // An argument list keeps its text, with only its slot marks filled, and is not reduced.
      itemValues_[i] = slots ? FillSlots(item.compiled.text, *slots) : item.compiled.text;
    } else {
      itemValues_[i] = Reduce(item.compiled, slots);
    }
  }
  return Reduce(expression.top, slots);
}

std::string FastExp::ValueOfCompiled(const std::string& text) {
  // current_ must name the expression Run works on, because GetOperand looks items up in it.
  current_ = cache_->Compiled(text);
  return Run(*current_, nullptr);
}

bool FastExp::PieceValues(const IndexListTemplate& lists, std::vector<std::string>& values, std::size_t& done) {
  values.clear();
  // Lists are evaluated in order, and the first list holding a value that is not a plain word
  // stops the walk. done then counts the lists evaluated, that one included, and values holds all
  // their piece values. Each ValueOfCompiled here replaces current_ and itemValues_.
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
  // Takes one value per piece of the list, starting at next. A list of two pieces gives "v1,v2",
  // and next moves on by two.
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
  // Lists already evaluated go in braces with their values, and the rest keep their original
  // bracketed text. With two lists and done 1, the text is segment0{v}segment1[list1]segment2,
  // which FinishIndexLists then completes.
  std::string text = lists.originalSegments[0];
  std::size_t next = 0;
  for (std::size_t k = 0; k < lists.lists.size(); ++k) {
    text += k < done ? "{" + ListText(lists, values, k, next) + "}" : "[" + lists.lists[k] + "]";
    text += lists.originalSegments[k + 1];
  }
  return FinishIndexLists(std::move(text), [this](const std::string& piece) { return ValueOfCompiled(piece); });
}

// A text with what the cache knows of it: compiled when it holds no index
// list (and rewrites without an error), else its index-list template.
struct FastExp::Prepared : PreparedText {
  using PreparedText::PreparedText;
  std::shared_ptr<const CompiledExpression> compiled;
  std::shared_ptr<const IndexListTemplate> lists;
};

std::shared_ptr<const PreparedText> FastExp::Prepare(std::string text) {
  auto prepared = std::make_shared<Prepared>(std::move(text));
  // A text with index lists keeps only its template, which ValueWithLists and ResolveLists work
  // from.
  if (cache_->HasIndexLists(prepared->text)) {
    prepared->lists = cache_->Template(prepared->text);
  } else {
    try {
      prepared->compiled = cache_->Compiled(prepared->text);
    } catch (const std::exception&) {
      // The error comes when the text is evaluated, in its turn.
    }
  }
  return prepared;
}

std::string FastExp::ResolveLists(const std::string& text, const IndexListTemplate& lists) {
  // A template marked unusable goes through the general replacement, which evaluates each piece as
  // it comes.
  if (!lists.usable) return ReplaceIndexLists(text, [this](const std::string& p) { return ValueOfCompiled(p); });
  std::vector<std::string> values;
  std::size_t done = 0;
  if (!PieceValues(lists, values, done)) return FinishLists(lists, values, done);
  // When every value is plain, the lists are rebuilt in brackets between the template's segments.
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
  // current_ is set only after PieceValues, whose evaluations replace it. The values then fill the
  // slots of the template's compiled expression.
  current_ = lists.compiled;
  return Run(*current_, &values);
}

std::string FastExp::ResolveName(std::string_view target) {
  std::string text(target);
  // A target with no index list is its own name.
  if (!cache_->HasIndexLists(text)) return text;
  return ResolveLists(text, *cache_->Template(text));
}

namespace {

// Texts whose value is the text itself, with no lookup: digits, and one
// quoted string.
bool IsOwnValue(std::string_view text) {
  // An empty text is not its own value. "12" is, "1.5" is not. A quoted "a" is, but "a"b" is not,
  // since a quote stands inside.
  if (text.empty()) return false;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.find('"', 1) == text.size() - 1;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string FastExp::ValueOf(std::string_view expression) {
  // Such texts skip the cache entirely.
  if (IsOwnValue(expression)) return std::string(expression);
  std::string text(expression);
  if (!cache_->HasIndexLists(text)) return ValueOfCompiled(text);
  return ValueWithLists(text, *cache_->Template(text));
}

std::string FastExp::ResolveName(const PreparedText& target) {
  const auto* prepared = dynamic_cast<const Prepared*>(&target);
  // A text prepared by another engine is taken as plain text.
  if (!prepared) return ResolveName(std::string_view(target.text));
  return prepared->lists ? ResolveLists(prepared->text, *prepared->lists) : prepared->text;
}

std::string FastExp::ValueOf(const PreparedText& expression) {
  const auto* prepared = dynamic_cast<const Prepared*>(&expression);
  if (!prepared) return ValueOf(std::string_view(expression.text));
  if (prepared->lists) return ValueWithLists(prepared->text, *prepared->lists);
  // No compiled form means compiling failed in Prepare; compiling here again brings the error at
  // evaluation.
  if (!prepared->compiled) return ValueOfCompiled(prepared->text);
  current_ = prepared->compiled;
  return Run(*current_, nullptr);
}

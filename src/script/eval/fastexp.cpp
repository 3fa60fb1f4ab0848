#include "script/eval/fastexp.h"

#include <array>
#include <limits>
#include <optional>

#include "base/limits/pagelimits.h"
#include "script/eval/indexlists.h"
#include "script/values/numbertext.h"
#include "script/values/scripttext.h"
#include "script/values/workmeter.h"

// A text with what the cache knows of it: compiled when it holds no index
// list (and rewrites without an error), else its index-list template; and
// the bindings of the names of what is compiled.
namespace {
// The mark of texts prepared by a fast evaluator.
const char kFastPreparation = 0;
}  // namespace

struct FastExp::Prepared : PreparedText {
  explicit Prepared(std::string text) : PreparedText(std::move(text), &kFastPreparation) {}
  std::shared_ptr<const CompiledExpression> compiled;
  std::shared_ptr<const IndexListTemplate> lists;
  mutable std::vector<NameSlot> names;
  // As a target: a plain name with one index list.
  bool elementTarget = false;
  // The pieces of the index lists, each prepared as an expression.
  std::vector<std::shared_ptr<const PreparedText>> pieces;
  // The whole text is one element of a plain name with one index list.
  bool elementRead = false;
  // The whole text is one token, a literal that is no string or a plain
  // name: that token's class (in `compiled`).
  const TokenClass* single = nullptr;
};

std::uint8_t FastExp::GetOperand(std::string_view token, std::string& value) {
  std::uint8_t kind = kindUnknown;
  std::string name;
  if (LiteralOperand(token, value, kind, name)) return kind;
  if (const CompiledExpression* current = frame_.expression) {
    std::size_t n = ItemNumber(name);
    if (n >= 1 && n <= current->items.size() && current->items[n - 1].name == name) {
      value = itemValues_[n - 1].Text();
      return ItemOperand(value);
    }
  }
  return LookUpName(name, value);
}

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

const std::string& FastExp::TokenAt(const CompiledText& text, std::int32_t token) const {
  const auto k = static_cast<std::size_t>(token);
  if (!frame_.slots || text.classes[k].type != TokenClass::Slotted) return text.tokens[k];
  // An element's token is written out only when something needs its text.
  if (text.classes[k].element && !filledReady_[k]) {
    filled_[k] = FillSlots(text.tokens[k], *frame_.slots);
    filledReady_[k] = true;
  }
  return filled_[k];
}

bool FastExp::ReadElement(const TokenClass& c, Operand& out) {
  if (!c.element || !frame_.names || !slots_ || !frame_.slots) return false;
  const std::vector<std::string>& values = *frame_.slots;
  ScriptValue& value = out.Hold();
  std::uint8_t kind = kindUnknown;
  if (!slots_->ReadElement(frame_.names[c.index], c.name, &values[c.elementSlots[0]], c.elementSlots.size(), value,
                           kind))
    return false;
  out.kind = kind;
  return true;
}

std::string FastExp::TextOf(const CompiledText& text, const OperandRef& ref) const {
  if (ref.step >= 0) return TokenText(results_[static_cast<std::size_t>(ref.step)]);
  return ref.token >= 0 ? TokenAt(text, ref.token) : std::string();
}

void FastExp::LookUpClass(const TokenClass& c, const std::string& token, Operand& out) {
  switch (c.type) {
    case TokenClass::Literal:
      out.kind = c.kind;
      out.known = &c.literal;
      return;
    case TokenClass::Item: {
      const ScriptValue& item = itemValues_[c.index];
      if (item.IsWhole() || item.IsTruth()) {
        out.kind = item.IsWhole() ? kindInteger : kindBoolean;
        out.known = &item;
        return;
      }
      std::string& value = out.HoldText();
      value = item.Text();
      out.kind = ItemOperand(value);
      return;
    }
    case TokenClass::Name:
      if (frame_.names && slots_ && c.plain) {
        NameSlot& slot = frame_.names[c.index];
        if (const ScriptValue* known = slots_->Peek(slot, out.kind)) {
          if (out.kind == kindString) {
            out.HoldText().assign(script::DropQuotesView(known->Text()));
          } else {
            out.known = known;
            out.inGlobal = slot.where == NameSlot::Global;
          }
          return;
        }
        ScriptValue& value = out.Hold();
        out.kind = slots_->Read(slot, c.name, value);
        if (out.kind == kindString) script::DropQuotesInPlace(value.MutableText());
        return;
      }
      out.kind = LookUpName(c.name, out.HoldText());
      return;
    case TokenClass::Slotted:
      if (ReadElement(c, out)) return;
      [[fallthrough]];
    default: out.kind = GetOperand(token, out.HoldText()); return;
  }
}

// The common operands, looked up here without a call: a result that is a
// whole number or a truth value, a literal, a name bound to a variable or
// a known text that is no string. False when LookUp must do it.
inline bool FastExp::QuickLook(const CompiledText& text, const OperandRef& ref, Operand& out) {
  if (ref.step >= 0) {
    const ScriptValue& result = results_[static_cast<std::size_t>(ref.step)];
    if (!result.IsWhole() && !result.IsTruth()) return false;
    out.kind = result.IsWhole() ? kindInteger : kindBoolean;
    out.known = &result;
    return true;
  }
  if (ref.token < 0) return false;
  const TokenClass& c = text.classes[static_cast<std::size_t>(ref.token)];
  if (c.type == TokenClass::Literal) {
    out.kind = c.kind;
    out.known = &c.literal;
    return true;
  }
  if (c.type == TokenClass::Item) {
    const ScriptValue& item = itemValues_[c.index];
    if (!item.IsWhole() && !item.IsTruth()) return false;
    out.kind = item.IsWhole() ? kindInteger : kindBoolean;
    out.known = &item;
    return true;
  }
  if (c.type != TokenClass::Name || !frame_.names || !slots_ || !c.plain) return false;
  const NameSlot& slot = frame_.names[c.index];
  std::uint8_t kind = kindUnknown;
  const ScriptValue* known = slots_->Peek(slot, kind);
  if (!known || kind == kindString) return false;
  out.kind = kind;
  out.known = known;
  out.inGlobal = slot.where == NameSlot::Global;
  return true;
}

void FastExp::LookUp(const CompiledText& text, const OperandRef& ref, Operand& out) {
  if (ref.step >= 0) {
    const ScriptValue& result = results_[static_cast<std::size_t>(ref.step)];
    if (result.IsWhole() || result.IsTruth()) {
      out.kind = result.IsWhole() ? kindInteger : kindBoolean;
      out.known = &result;
    } else {
      out.kind = GetOperand(result.Text(), out.HoldText());
    }
    return;
  }
  if (ref.token < 0) {
    out.kind = GetOperand("", out.HoldText());
    return;
  }
  const auto k = static_cast<std::size_t>(ref.token);
  const TokenClass& c = text.classes[k];
  if (c.type == TokenClass::Slotted && ReadElement(c, out)) return;
  LookUpClass(c, TokenAt(text, ref.token), out);
}

bool FastExp::Quiet(const CompiledText& text, const OperandRef& ref) const {
  if (ref.step >= 0) {
    const ScriptValue& result = results_[static_cast<std::size_t>(ref.step)];
    return result.IsWhole() || result.IsTruth();
  }
  if (ref.token < 0) return true;
  const TokenClass& c = text.classes[static_cast<std::size_t>(ref.token)];
  switch (c.type) {
    case TokenClass::Literal:
    case TokenClass::Item: return true;
    case TokenClass::Name: return frame_.names && slots_ && c.plain && slots_->Quiet(frame_.names[c.index]);
    default: return false;
  }
}

namespace {

// A string with just its two quotes, which is its own final value.
bool IsQuotedOnce(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"' && text.find('"', 1) == text.size() - 1;
}

}  // namespace

ScriptValue FastExp::FinalValue(const CompiledText& text, const OperandRef& ref, TokenOperations& operations) {
  if (ref.step >= 0) {
    // The results are done with: the last one is taken, not copied.
    ScriptValue& result = results_[static_cast<std::size_t>(ref.step)];
    if (result.IsWhole() || result.IsTruth() || IsQuotedOnce(result.Text())) return std::move(result);
    return operations.FinalValue(result.Text());
  }
  const TokenClass& c = text.classes[static_cast<std::size_t>(ref.token)];
  // An item that is a text in quotes: its first and last characters dropped
  // by the lookup and quoted again would give it again.
  if (c.type == TokenClass::Item) {
    const ScriptValue& item = itemValues_[c.index];
    if (!item.IsWhole() && !item.IsTruth() && item.Text().size() >= 2 && item.Text().front() == '"' &&
        item.Text().back() == '"')
      return item;
  }
  // As the final value of the token would be: its operand, a string
  // re-quoted (an element written out is a name, looked up as one).
  Operand operand;
  if (c.type == TokenClass::Slotted) {
    if (!ReadElement(c, operand)) return operations.FinalValue(TokenAt(text, ref.token));
  } else {
    LookUpClass(c, text.tokens[static_cast<std::size_t>(ref.token)], operand);
  }
  if (operand.kind == kindString) return script::Quote(operand.Value().Text());
  return operand.Take();
}

void FastExp::ArgumentValues(const CompiledText& text, const OperandRef& argument, std::vector<ScriptValue>& values) {
  values.clear();
  auto add = [&](Operand& operand) {
    if (operand.kind == kindString) {
      values.emplace_back(script::Quote(operand.Value().Text()));
    } else {
      values.push_back(operand.Take());
    }
  };
  if (argument.token >= 0) {
    const TokenClass& c = text.classes[static_cast<std::size_t>(argument.token)];
    if (c.type == TokenClass::Item) {
      const CompiledItem& item = frame_.expression->items[c.index];
      // A list cut once, when the expression was compiled.
      if (item.argumentList && !item.pieces.empty() && !frame_.slots) {
        for (const ArgumentPiece& piece : item.pieces) {
          // A number or a truth, literal or in a variable, as it is.
          const TokenClass& c = piece.operand;
          std::uint8_t kind = c.kind;
          const ScriptValue* known = c.type == TokenClass::Literal ? &c.literal : nullptr;
          if (c.type == TokenClass::Name && frame_.names && slots_ && c.plain)
            known = slots_->Peek(frame_.names[c.index], kind);
          if (known && kind != kindString) {
            values.push_back(*known);
            continue;
          }
          Operand operand;
          LookUpClass(c, piece.token, operand);
          add(operand);
        }
        return;
      }
      // One number: the list is that number alone.
      if (itemValues_[c.index].IsWhole()) {
        values.push_back(itemValues_[c.index]);
        return;
      }
    }
  }
  std::string list;
  if (GetOperand(TextOf(text, argument), list) == kindString) list = script::Quote(list);
  for (QuoteCutter cut(list, ','); !cut.Done();) {
    std::string piece = cut.Next();
    if (cut.Done()) piece = CutOutsideQuotes(piece, ';');
    Operand operand;
    operand.kind = GetOperand(piece, operand.HoldText());
    add(operand);
  }
}

namespace {

// An operand's text as a value of its own: what the lookup holds, moved
// out, or a copy.
std::string TakeText(Operand& operand) {
  if (operand.Holding()) return std::move(operand.held->MutableText());
  return operand.Value().Text();
}

}  // namespace

class FastExp::BuiltInCallArguments final : public BuiltInArguments {
public:
  BuiltInCallArguments(FastExp& exp, const CompiledText& text, const OperandRef& argument)
      : exp_(exp), text_(text), argument_(argument) {}

  std::uint8_t Whole(std::string& value) override {
    Operand operand;
    exp_.LookUp(text_, argument_, operand);
    value = TakeText(operand);
    return operand.kind;
  }

  std::size_t Cut(std::size_t count) override {
    if (const CompiledItem* list = PreparedList()) {
      pieces_ = &list->pieces;
      cut_ = std::min(count, list->pieces.size());
      return list->compiled.text.size();
    }
    token_ = exp_.TextOf(text_, argument_);
    written_.emplace(token_, exp_);
    return written_->Cut(count);
  }

  std::uint8_t Piece(std::size_t index, std::string& value) override {
    if (!pieces_) return written_->Piece(index, value);
    if (index >= cut_) return exp_.GetOperand({}, value);
    const ArgumentPiece& piece = (*pieces_)[index];
    Operand operand;
    exp_.LookUpClass(piece.operand, piece.token, operand);
    value = TakeText(operand);
    return operand.kind;
  }

private:
  // The argument list item whose pieces were cut at its compile: cut as
  // its value is, since that is its own text.
  const CompiledItem* PreparedList() const {
    if (argument_.token < 0 || exp_.frame_.slots) return nullptr;
    const TokenClass& c = text_.classes[static_cast<std::size_t>(argument_.token)];
    if (c.type != TokenClass::Item) return nullptr;
    const CompiledItem& item = exp_.frame_.expression->items[c.index];
    return item.argumentList && !item.pieces.empty() ? &item : nullptr;
  }

  FastExp& exp_;
  const CompiledText& text_;
  const OperandRef& argument_;
  const std::vector<ArgumentPiece>* pieces_ = nullptr;
  std::size_t cut_ = 0;
  std::string token_;
  std::optional<TokenArguments> written_;
};

ScriptValue FastExp::Call(const CompiledText& text, const PlanStep& step, TokenOperations& operations) {
  if (step.call < 0) return operations.CallResult(TextOf(text, step.left), TextOf(text, step.right));
  const CallSite& site = text.calls[static_cast<std::size_t>(step.call)];
  if (site.builtIn) {
    BuiltInCallArguments arguments(*this, text, step.right);
    return script::WithNegativeMarker(CallBuiltIn(*site.builtIn, arguments));
  }
  std::vector<ScriptValue> args;
  args.swap(arguments_);
  ArgumentValues(text, step.right, args);
  // The values handed over are made for the call, as the reference engine
  // makes them into its argument text.
  for (const ScriptValue& value : args) script::ChargeValue(value);
  ScriptValue result;
  if (!valueCall_ || !valueCall_(site.upperName, site.target, args, result)) {
    std::string joined;
    for (const ScriptValue& value : args) {
      joined += value.Text();
      joined += ',';
    }
    result = outCall_ ? outCall_(site.upperName, joined) : std::string();
  }
  args.swap(arguments_);
  return result;
}

// An operand of a direct operation: a whole number and its kind, or the
// text of a string without its quotes.
struct FastExp::DirectOperand {
  std::uint8_t kind = kindUnknown;
  bool whole = false;
  double number = 0;
  std::string_view text;
};

// As LookUp reads the operand, with no copy: a whole number that is no
// string variable's value (that one is read as a copy of its text), or a
// string's text without its quotes.
// Inlined into ReduceDirect, the hot path of arithmetic and comparisons.
[[gnu::always_inline]] inline bool FastExp::ReadDirect(const CompiledText& text, const DirectOperandRef& ref,
                                                       ScriptValue& element, DirectOperand& out) {
  const ScriptValue* value = nullptr;
  // A bound name and a number, the common operands, each told apart by a
  // branch of its own.
  if (ref.source == DirectOperandRef::Name) {
    if (!frame_.names || !slots_) return false;
    value = slots_->Peek(frame_.names[ref.index], out.kind);
    if (!value) return false;
    if (out.kind == kindString) {
      out.text = script::DropQuotesView(value->Text());
      return true;
    }
  } else if (ref.source == DirectOperandRef::Number) {
    out.kind = ref.kind;
    out.whole = true;
    out.number = ref.number;
    return true;
  } else {
    switch (ref.source) {
      case DirectOperandRef::Element: {
        // Read with the index values that are numbers, as ReadElement reads
        // them written out.
        if (!frame_.numbers || !frame_.names || !slots_) return false;
        const TokenClass& c = text.classes[ref.index];
        if (!slots_->ReadElement(frame_.names[c.index], c.name, frame_.numbers + c.elementSlots[0],
                                 c.elementSlots.size(), element, out.kind))
          return false;
        value = &element;
        break;
      }
      case DirectOperandRef::Text:
        out.kind = kindString;
        out.text = text.classes[ref.index].literal.Text();
        return true;
      case DirectOperandRef::Result:
        value = &results_[ref.index];
        out.kind = kindInteger;
        break;
      case DirectOperandRef::Item:
        value = &itemValues_[ref.index];
        out.kind = kindInteger;
        break;
      default: return false;
    }
  }
  if (!value->IsWhole()) return false;
  out.whole = true;
  out.number = value->WholeNumber();
  return true;
}

namespace {

// The long texts that a direct run compared, counted as ChargeBytes counts
// them, to be charged once the run is done.
struct LongTexts {
  std::uint64_t bytes = 0;
  std::int64_t steps = 0;
  [[gnu::noinline]] void Note(std::size_t left, std::size_t right) {
    for (std::size_t size : {left, right}) {
      if (size <= limits::kFreeBytes) continue;
      bytes += size;
      steps += static_cast<std::int64_t>(size) / limits::kBytesPerStep;
    }
  }
};

}  // namespace

ScriptValue* FastExp::ReduceDirect(const CompiledText& text) {
  const std::size_t count = text.direct.size();
  if (results_.size() < count) results_.resize(count);
  // Long texts compared are charged as Combine charges them, text by text,
  // once the value is known to be made here (else Reduce makes it, and
  // charges).
  LongTexts compared;
  for (std::size_t k = 0; k < count; ++k) {
    const DirectStep& step = text.direct[k];
    DirectOperand left, right;
    if (!ReadDirect(text, step.left, leftElement_, left) || !ReadDirect(text, step.right, rightElement_, right))
      return nullptr;
    if (left.whole && right.whole) {
      if (!CombineWholeNumbers(step.op, left.number, right.number, IsNumberKind(left.kind), results_[k]))
        return nullptr;
      continue;
    }
    // Two strings compared as Combine compares them.
    if (left.whole || right.whole || left.kind != kindString || right.kind != kindString) return nullptr;
    if (left.text.size() > limits::kFreeBytes || right.text.size() > limits::kFreeBytes)
      compared.Note(left.text.size(), right.text.size());
    const int order = left.text.compare(right.text);
    switch (step.op) {
      case '=': results_[k].SetTruth(order == 0); break;
      case '\\': results_[k].SetTruth(order != 0); break;
      case '<': results_[k].SetTruth(order < 0); break;
      case '>': results_[k].SetTruth(order > 0); break;
      default: return nullptr;
    }
  }
  if (compared.bytes != 0) script::ChargeCounted(compared.bytes, compared.steps);
  return &results_[static_cast<std::size_t>(text.finalLayout[0].step)];
}

// Inlined where it is used, so that a direct text costs no more than its
// direct run.
[[gnu::always_inline]] inline ScriptValue FastExp::Reduce(const CompiledText& text) {
  if (!text.direct.empty())
    if (ScriptValue* value = ReduceDirect(text)) return std::move(*value);
  return ReduceSteps(text);
}

// The text's operations run on their operands directly; the token list is
// written out only when a result could be cut differently, and from there
// on it is reduced as the reference does.
ScriptValue FastExp::ReduceSteps(const CompiledText& text) {
  if (text.trueFalse) return text.text;
  // One item alone (the value of a call, a part in brackets): its value as
  // FinalValue gives it, with no reduction, unless its text must be read
  // as an operand first.
  if (text.steps.empty() && text.classes.size() == 1 && text.classes[0].type == TokenClass::Item) {
    const ScriptValue& item = itemValues_[text.classes[0].index];
    if (item.IsWhole() || item.IsTruth()) return item;
    const std::string& t = item.Text();
    if (t.find('"') == std::string::npos || (t.size() >= 2 && t.front() == '"' && t.back() == '"')) return item;
  }
  TokenOperations operations(*this, outCall_);
  // A call alone, an item's usual text: its result as the steps below give
  // it, not handed through the results on the way.
  if (!frame_.slots && !text.literal && text.steps.size() == 1 && text.steps[0].call >= 0 &&
      text.finalLayout.size() == 1 && text.finalLayout[0].step == 0) {
    ScriptValue result = Call(text, text.steps[0], operations);
    if (result.IsWhole() || result.IsTruth() || IsQuotedOnce(result.Text())) return result;
    if (results_.empty()) results_.resize(1);
    results_[0] = std::move(result);
    if (!IsCleanToken(results_[0].Text())) return ReduceWritten(text, 1, Level::Calls, operations);
    return operations.FinalValue(results_[0].Text());
  }
  if (frame_.slots) {
    if (filled_.size() < text.tokens.size()) {
      filled_.resize(text.tokens.size());
      filledReady_.resize(text.tokens.size());
    }
    for (std::uint32_t i : text.slotTokens) {
      if (text.classes[i].element) filledReady_[i] = false;
      else filled_[i] = FillSlots(text.tokens[i], *frame_.slots);
    }
  }
  if (text.literal) {
    std::string value;
    GetOperand(TokenAt(text, 0), value);
    return script::Quote(value);
  }
  std::vector<ScriptValue>& results = results_;
  const std::size_t count = text.steps.size();
  if (results.size() < count) results.resize(count);
  // Entering the additive level: a leading minus of a result put in by a
  // call is no operator (other results never begin with one).
  auto markLeadingMinus = [&] {
    const std::vector<OperandRef>& layout = text.additiveLayout;
    if (layout.size() > 1 && layout[0].step >= 0) {
      ScriptValue& first = results[static_cast<std::size_t>(layout[0].step)];
      if (!first.IsWhole() && !first.empty() && first.Text()[0] == '-') first.MutableText()[0] = '~';
    }
  };
  for (std::size_t k = 0; k < count; ++k) {
    if (text.hasCalls && k == text.additiveStart) markLeadingMinus();
    const PlanStep& step = text.steps[k];
    if (step.level == Level::Calls) {
      ScriptValue result = Call(text, step, operations);
      results[k] = std::move(result);
    } else {
      if (!step.left.Exists() && NeedsLeftOperand(step.op)) return ScriptValue();
      Operand left, right;
      if (step.op != '#' && !QuickLook(text, step.left, left)) LookUp(text, step.left, left);
      // A global read on the left must not change under it while the host
      // answers for the right.
      if (left.inGlobal && !Quiet(text, step.right)) left.Keep();
      if (!QuickLook(text, step.right, right)) LookUp(text, step.right, right);
      if (!CombineWhole(step.op, left, right, results[k]) && !Combine(step.op, left, right, results[k]))
        return ScriptValue();
    }
    if (!IsCleanResult(results[k])) return ReduceWritten(text, k + 1, step.level, operations);
  }
  if (text.hasCalls && text.additiveStart == count) markLeadingMinus();
  const std::vector<OperandRef>& last = text.finalLayout;
  if (last.empty()) return ScriptValue();
  if (last[0].step >= 0) {
    // The results are done with: the last one is taken, not copied.
    ScriptValue& result = results[static_cast<std::size_t>(last[0].step)];
    if (result.IsWhole() || result.IsTruth()) return std::move(result);
  }
  return FinalValue(text, last[0], operations);
}

ScriptValue FastExp::ReduceWritten(const CompiledText& text, std::size_t done, Level from,
                                   TokenOperations& operations) {
  Tokens tokens;
  for (const OperandRef& ref : text.LayoutAfter(done)) tokens.push_back(TextOf(text, ref));
  tokens = RecutTokens(tokens);
  for (Level level : kLevels) {
    if (level < from) continue;
    if (level == Level::Additive) MarkLeadingMinus(tokens);
    for (std::size_t at; (at = NextOperation(level, tokens)) != script::npos;) {
      if (operations.Apply(level, tokens, at) == script::npos) return ScriptValue();
      tokens = RecutTokens(tokens);
    }
  }
  return tokens.empty() ? ScriptValue() : ScriptValue(operations.FinalValue(tokens.front()));
}

ScriptValue FastExp::Run(const CompiledExpression* expression, const std::vector<std::string>* slots, NameSlot* names,
                         const BoundLiterals* literals) {
  frame_ = {expression, slots, names};
  const std::vector<CompiledItem>& items = expression->items;
  if (items.empty()) return Reduce(expression->top);
  // Items not computed yet read as the empty text (a host may answer with
  // an item's name).
  if (itemValues_.size() < items.size()) itemValues_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].literal) itemValues_[i] = items[i].literalValue;
    else itemValues_[i].Clear();
  }
  if (literals)
    for (const auto& [item, parameter] : *literals->items) itemValues_[item] = (*literals->texts)[parameter];
  for (std::size_t i = items.size(); i-- > 0;) {
    const CompiledItem& item = items[i];
    if (item.literal) continue;
    if (item.argumentList) {
      if (slots) itemValues_[i] = FillSlots(item.compiled.text, *slots);
      else itemValues_[i].SetText(item.compiled.text);
    } else {
      ScriptValue value = Reduce(item.compiled);
      itemValues_[i] = std::move(value);
    }
  }
  return Reduce(expression->top);
}

ScriptValue FastExp::ValueOfCompiled(const std::string& text) {
  held_ = cache_->Compiled(text);
  return Run(held_.get(), nullptr, nullptr);
}

// A piece that is one literal, or one plain name bound to a variable,
// whose value is no string: the value as its run would give it, with no
// run. Null for any other piece.
const ScriptValue* FastExp::QuickPiece(const PreparedText& piece) {
  if (piece.preparer != &kFastPreparation) return nullptr;
  const auto& prepared = static_cast<const Prepared&>(piece);
  const TokenClass* c = prepared.single;
  if (!c) return nullptr;
  if (c->type == TokenClass::Literal) return &c->literal;
  if (!slots_) return nullptr;
  std::uint8_t kind = kindUnknown;
  const ScriptValue* known = slots_->Peek(prepared.names[c->index], kind);
  return known && kind != kindString ? known : nullptr;
}

bool FastExp::PieceValues(const IndexListTemplate& lists, const Prepared* prepared, std::vector<std::string>& values,
                          std::size_t& done) {
  values.clear();
  for (done = 0; done < lists.pieces.size();) {
    bool plain = true;
    for (const std::string& piece : lists.pieces[done]) {
      if (!prepared) {
        values.push_back(ValueOfCompiled(piece).Text());
      } else if (const ScriptValue* known = QuickPiece(*prepared->pieces[values.size()])) {
        values.push_back(known->Text());
      } else {
        values.push_back(ValueOf(*prepared->pieces[values.size()]).Text());
      }
      // Every index value is charged, as the reference engine charges it.
      script::ChargeBytes(values.back().size());
      plain = plain && (values.back().empty() || script::IsPlainName(values.back()));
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
  return FinishIndexLists(std::move(text), [this](const std::string& piece) { return ValueOfCompiled(piece).Text(); });
}

std::shared_ptr<const PreparedText> FastExp::Prepare(std::string text) {
  auto prepared = std::make_shared<Prepared>(std::move(text));
  if (cache_->HasIndexLists(prepared->text)) {
    prepared->lists = cache_->Template(prepared->text);
    const IndexListTemplate& lists = *prepared->lists;
    if (lists.usable && lists.compiled) prepared->names.resize(lists.compiled->names);
    prepared->elementTarget =
        lists.usable && lists.lists.size() == 1 && lists.segments[1].empty() && script::IsPlainName(lists.segments[0]);
    if (lists.usable)
      for (const std::vector<std::string>& list : lists.pieces)
        for (const std::string& piece : list) prepared->pieces.push_back(Prepare(piece));
    if (lists.usable && lists.compiled && lists.compiled->items.empty()) {
      const CompiledText& top = lists.compiled->top;
      prepared->elementRead = top.tokens.size() == 1 && top.steps.empty() && !top.trueFalse && !top.literal &&
                              top.classes[0].element && top.classes[0].elementSlots.size() == prepared->pieces.size();
    }
  } else {
    try {
      prepared->compiled = cache_->Compiled(prepared->text);
      prepared->names.resize(prepared->compiled->names);
      const CompiledText& top = prepared->compiled->top;
      if (prepared->compiled->items.empty() && top.tokens.size() == 1 && top.steps.empty() && !top.trueFalse &&
          !top.literal) {
        const TokenClass& c = top.classes[0];
        if ((c.type == TokenClass::Literal && c.kind != kindString) || (c.type == TokenClass::Name && c.plain))
          prepared->single = &c;
      }
    } catch (const std::exception&) {
      // The error comes when the text is evaluated, in its turn.
    }
  }
  return prepared;
}

std::string FastExp::ResolveLists(const std::string& text, const IndexListTemplate& lists, const Prepared* prepared) {
  if (!lists.usable) return ReplaceIndexLists(text, [this](const std::string& p) { return ValueOfCompiled(p).Text(); });
  std::vector<std::string> values;
  std::size_t done = 0;
  if (!PieceValues(lists, prepared, values, done)) return FinishLists(lists, values, done);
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

bool FastExp::QuickNumbers(const Prepared& prepared, std::array<int, 3>& index) {
  if (prepared.pieces.empty() || prepared.pieces.size() > index.size()) return false;
  for (std::size_t k = 0; k < prepared.pieces.size(); ++k) {
    // A whole number below zero is no plain word: its list is read the
    // long way.
    const ScriptValue* known = QuickPiece(*prepared.pieces[k]);
    if (!known || !known->IsWhole() || known->WholeNumber() < 0 ||
        known->WholeNumber() > std::numeric_limits<int>::max())
      return false;
    index[k] = static_cast<int>(known->WholeNumber());
  }
  return true;
}

bool FastExp::QuickElement(const Prepared& prepared, ScriptValue& value) {
  if (!prepared.elementRead || !slots_ || prepared.names.empty()) return false;
  std::array<int, 3> index{};
  if (!QuickNumbers(prepared, index)) return false;
  const TokenClass& c = prepared.lists->compiled->top.classes[0];
  std::uint8_t kind = kindUnknown;
  return slots_->ReadElement(prepared.names[c.index], c.name, index.data(), prepared.pieces.size(), value, kind);
}

ScriptValue FastExp::ValueWithLists(const Prepared& prepared, const IndexListTemplate& lists) {
  if (!lists.usable) return ValueOfCompiled(ResolveLists(prepared.text, lists, nullptr));
  // An element alone whose indexes are numbers at hand: read with no list
  // written out and no run.
  if (ScriptValue element; QuickElement(prepared, element)) return element;
  // Operations that run direct on elements whose indexes are numbers at
  // hand.
  const CompiledExpression* compiled = lists.compiled.get();
  std::array<int, 3> numbers{};
  if (compiled && !compiled->top.direct.empty() && compiled->items.empty() && !prepared.names.empty() &&
      QuickNumbers(prepared, numbers)) {
    frame_ = {compiled, nullptr, prepared.names.data(), numbers.data()};
    ScriptValue* value = ReduceDirect(compiled->top);
    frame_.numbers = nullptr;  // they live here only
    if (value) return std::move(*value);
  }
  // The list of this level of evaluation, its room kept from the last one.
  struct Level {
    explicit Level(FastExp& e) : exp(e) {
      if (exp.valueLists_.size() == exp.valueDepth_) exp.valueLists_.emplace_back();
      ++exp.valueDepth_;
    }
    ~Level() { --exp.valueDepth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    FastExp& exp;
  } level(*this);
  std::vector<std::string>& values = valueLists_[valueDepth_ - 1];
  std::size_t done = 0;
  if (!PieceValues(lists, &prepared, values, done)) return ValueOfCompiled(FinishLists(lists, values, done));
  return Run(lists.compiled.get(), &values, prepared.names.empty() ? nullptr : prepared.names.data());
}

std::string FastExp::ResolveName(std::string_view target) {
  std::string text(target);
  if (!cache_->HasIndexLists(text)) return text;
  return ResolveLists(text, *cache_->Template(text), nullptr);
}

namespace {

// Texts whose value is the text itself, with no lookup: digits, and one
// quoted string.
bool IsOwnValue(std::string_view text) {
  if (text.empty()) return false;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.find('"', 1) == text.size() - 1;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string FastExp::ValueOf(std::string_view expression) {
  if (IsOwnValue(expression)) return std::string(expression);
  std::string text(expression);
  if (!cache_->HasIndexLists(text)) return ValueOfCompiled(text).Text();
  const IndexListTemplate& lists = *cache_->Template(text);
  if (!lists.usable) return ValueOfCompiled(ResolveLists(text, lists, nullptr)).Text();
  std::vector<std::string> values;
  std::size_t done = 0;
  if (!PieceValues(lists, nullptr, values, done)) return ValueOfCompiled(FinishLists(lists, values, done)).Text();
  return Run(lists.compiled.get(), &values, nullptr).Text();
}

std::string FastExp::ResolveName(const PreparedText& target) {
  if (target.preparer != &kFastPreparation) return ResolveName(std::string_view(target.text));
  const auto* prepared = static_cast<const Prepared*>(&target);
  return prepared->lists ? ResolveLists(prepared->text, *prepared->lists, prepared) : prepared->text;
}

ScriptValue FastExp::ValueOf(const PreparedText& expression) {
  if (expression.preparer != &kFastPreparation) return ValueOf(std::string_view(expression.text));
  const auto* prepared = static_cast<const Prepared*>(&expression);
  // One literal or bound name that is no string: its value as the run
  // would give it, with no run.
  if (prepared->single)
    if (const ScriptValue* known = QuickPiece(*prepared)) return *known;
  if (prepared->lists) return ValueWithLists(*prepared, *prepared->lists);
  if (!prepared->compiled) return ValueOfCompiled(prepared->text);
  const CompiledExpression* compiled = prepared->compiled.get();
  NameSlot* names = prepared->names.empty() ? nullptr : prepared->names.data();
  if (compiled->items.empty() && !compiled->top.direct.empty()) {
    frame_ = {compiled, nullptr, names};
    if (ScriptValue* value = ReduceDirect(compiled->top)) return std::move(*value);
  }
  return Run(compiled, nullptr, names);
}

std::string FastExp::ResolveTarget(const PreparedText& target, ElementTarget& element) {
  element.found = false;
  if (target.preparer != &kFastPreparation) return ResolveName(target);
  const auto* prepared = static_cast<const Prepared*>(&target);
  if (!prepared->elementTarget) return ResolveName(target);
  const IndexListTemplate& lists = *prepared->lists;
  element.base = lists.segments[0];
  if (QuickNumbers(*prepared, element.numbers)) {
    element.found = element.numbered = true;
    element.count = prepared->pieces.size();
    return {};
  }
  std::size_t done = 0;
  if (!PieceValues(lists, prepared, element.values, done)) return FinishLists(lists, element.values, done);
  element.found = true;
  return {};
}

#include "script/eval/expressioncache.h"

#include "base/sysutils.h"
#include "script/eval/expressionrewrite.h"
#include "script/values/builtins.h"
#include "script/values/scripttext.h"

namespace {

// Beyond this many texts, or this many bytes of them, the cache starts anew
// (texts built at run time, with the values of index lists, would
// otherwise grow it without end); a text longer than an expression may be
// is not kept at all.
constexpr std::size_t kMaxEntries = 20000;
constexpr std::size_t kMaxBytes = 16u << 20;
constexpr std::size_t kMaxKeptText = 64u << 10;

// The operations of a token text in order, found on its structure: every
// result stands in as an operand. The token list is a linked list and each
// level's search goes on from where the last operation stood (nothing
// before it belongs to the level any more), so planning takes linear time.
void MakePlan(CompiledText& c) {
  const auto count = static_cast<std::int32_t>(c.tokens.size());
  constexpr std::int32_t none = -1;
  std::vector<std::int32_t> next(static_cast<std::size_t>(count)), prev(static_cast<std::size_t>(count));
  std::vector<OperandRef> ref(static_cast<std::size_t>(count));
  std::vector<bool> result(static_cast<std::size_t>(count), false);
  for (std::int32_t i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    next[k] = i + 1 < count ? i + 1 : none;
    prev[k] = i - 1;
    ref[k].token = i;
  }
  const std::int32_t head = count > 0 ? 0 : none;
  auto at = [](std::int32_t i) { return static_cast<std::size_t>(i); };
  // A result stands as a token that is no operator.
  auto is = [&](std::int32_t i, std::string_view token) { return !result[at(i)] && c.tokens[at(i)] == token; };
  auto layout = [&] {
    std::vector<OperandRef> out;
    for (std::int32_t i = head; i != none; i = next[at(i)]) out.push_back(ref[at(i)]);
    return out;
  };
  for (Level level : kLevels) {
    if (level == Level::Additive) c.additiveLayout = layout();
    const std::string_view ops = OperatorsOf(level);
    std::int32_t from = head;
    for (;;) {
      std::int32_t k = from;
      while (k != none && (result[at(k)] || !IsOperatorToken(c.tokens[at(k)], ops))) k = next[at(k)];
      if (k == none) break;
      // As NextOperation: a NOT right after another logical operator goes first.
      std::int32_t op = k;
      if (level == Level::Logical && !is(k, "#") && prev[at(k)] != none && next[at(k)] != none &&
          is(next[at(k)], "#")) {
        op = next[at(k)];
        while (next[at(op)] != none && is(next[at(op)], "#")) op = next[at(op)];
      }
      const bool unary = level == Level::Logical && is(op, "#");
      PlanStep step{level, c.tokens[at(op)][0], {}, {}};
      // A name with an index list slot in it is known only once the slots
      // are filled; its call goes the general way, as a result's does.
      if (level == Level::Calls && prev[at(op)] != none && !result[at(prev[at(op)])] &&
          c.tokens[at(prev[at(op)])].find('\x01') == std::string::npos) {
        const std::string& name = c.tokens[at(prev[at(op)])];
        std::string upper = gbk::upper(name);
        const BuiltInFunction* builtIn = FindBuiltIn(upper);
        step.call = static_cast<std::int32_t>(c.calls.size());
        c.calls.push_back({std::move(upper), builtIn, {}});
      }
      std::int32_t first = op;
      if (!unary && prev[at(op)] != none) step.left = ref[at(first = prev[at(op)])];
      const std::int32_t right = next[at(op)];
      if (right != none) step.right = ref[at(right)];
      // Unlink what follows `first` through the right operand.
      std::int32_t last = right != none ? right : op;
      std::uint8_t removed = 0;
      while (last != first) {
        const std::int32_t gone = next[at(first)];
        next[at(first)] = next[at(gone)];
        if (next[at(gone)] != none) prev[at(next[at(gone)])] = first;
        ++removed;
        if (gone == last) break;
      }
      result[at(first)] = true;
      ref[at(first)] = OperandRef{-1, static_cast<std::int32_t>(c.steps.size())};
      step.survivor = static_cast<std::uint32_t>(first);
      step.removed = removed;
      if (level < Level::Additive) ++c.additiveStart;
      if (level == Level::Calls) c.hasCalls = true;
      c.steps.push_back(step);
      from = op == k ? first : k;
    }
  }
  c.finalLayout = layout();
}

CompiledText CompileText(std::string text) {
  CompiledText c;
  c.trueFalse = script::IsTrueFalse(text);
  c.literal = text.size() >= 2 && text[0] == '"' && text[text.size() - 2] == '"';
  c.tokens = SplitTokens(text);
  if (!c.trueFalse && !c.literal) MakePlan(c);
  for (std::size_t i = 0; i < c.tokens.size(); ++i)
    if (c.tokens[i].find('\x01') != std::string::npos) c.slotTokens.push_back(static_cast<std::uint32_t>(i));
  c.text = std::move(text);
  return c;
}

// Whether a slotted token is a plain name followed by one index list of
// slots alone, "NAME[<slot>,<slot>]" (slots in order); notes the name and
// the slots.
bool ReadElementToken(const std::string& token, TokenClass& t) {
  const std::size_t open = token.find('[');
  if (open == std::string::npos || token.back() != ']' || !script::IsPlainName(std::string_view(token).substr(0, open)))
    return false;
  std::vector<std::uint32_t> slots;
  for (std::size_t i = open + 1;;) {
    if (i >= token.size() || token[i] != '\x01') return false;
    std::uint32_t slot = 0;
    std::size_t k = i + 1;
    for (; k < token.size() && token[k] >= '0' && token[k] <= '9'; ++k)
      slot = slot * 10 + static_cast<std::uint32_t>(token[k] - '0');
    // The pieces of one list fill slots that follow each other.
    if (k == i + 1 || k >= token.size() || token[k] != '\x02' || (!slots.empty() && slot != slots.back() + 1))
      return false;
    slots.push_back(slot);
    i = k + 1;
    if (i + 1 == token.size()) break;
    if (token[i] != ',') return false;
    ++i;
  }
  t.name = token.substr(0, open);
  t.elementSlots = std::move(slots);
  t.element = true;
  return true;
}

// What a token is as an operand, once its expression's items are known;
// names get the next number of the expression.
TokenClass ClassOf(const std::string& token, const std::vector<CompiledItem>& items, std::uint32_t& names) {
  TokenClass t;
  if (token.find('\x01') != std::string::npos) {
    t.type = TokenClass::Slotted;
    if (ReadElementToken(token, t)) t.index = names++;
    return t;
  }
  std::string value;
  if (LiteralOperand(token, value, t.kind, t.name)) {
    t.type = TokenClass::Literal;
    t.literal = std::move(value);
    t.literal.NoteWhole();
    t.name.clear();
    return t;
  }
  std::size_t n = ItemNumber(t.name);
  if (n >= 1 && n <= items.size() && items[n - 1].name == t.name) {
    t.type = TokenClass::Item;
    t.index = static_cast<std::uint32_t>(n - 1);
    t.name.clear();
  } else {
    t.type = TokenClass::Name;
    t.plain = script::IsPlainName(t.name);
    t.index = names++;
  }
  return t;
}

// A text's operations in the form they run in on the values where they
// stand (see CompiledText::direct); empty when they cannot.
std::vector<DirectStep> DirectSteps(const CompiledText& c) {
  if (c.trueFalse || c.literal || c.hasCalls || c.steps.empty() || c.finalLayout.size() != 1 ||
      c.finalLayout[0].step < 0)
    return {};
  auto operand = [&c](const OperandRef& ref, DirectOperandRef& out) {
    if (ref.step >= 0) {
      out.source = DirectOperandRef::Result;
      out.index = static_cast<std::uint32_t>(ref.step);
      return true;
    }
    if (ref.token < 0) return false;
    out.index = static_cast<std::uint32_t>(ref.token);
    const TokenClass& t = c.classes[out.index];
    switch (t.type) {
      case TokenClass::Literal:
        if (t.literal.IsWhole()) {
          out.source = DirectOperandRef::Number;
          out.kind = t.kind;
          out.number = t.literal.WholeNumber();
          return true;
        }
        out.source = DirectOperandRef::Text;
        return t.kind == kindString;
      case TokenClass::Item:
        out.source = DirectOperandRef::Item;
        out.index = t.index;
        return true;
      case TokenClass::Name:
        out.source = DirectOperandRef::Name;
        out.index = t.index;
        return t.plain;
      case TokenClass::Slotted: out.source = DirectOperandRef::Element; return t.element;
    }
    return false;
  };
  std::vector<DirectStep> steps;
  for (const PlanStep& step : c.steps) {
    DirectStep& direct = steps.emplace_back();
    direct.op = step.op;
    if (std::string_view("*-+%?=\\<>!|").find(step.op) == std::string_view::npos || !operand(step.left, direct.left) ||
        !operand(step.right, direct.right))
      return {};
  }
  return steps;
}

void ClassifyTokens(CompiledText& c, const std::vector<CompiledItem>& items, std::uint32_t& names) {
  c.classes.clear();
  for (const std::string& token : c.tokens) c.classes.push_back(ClassOf(token, items, names));
  c.direct = DirectSteps(c);
}

// The pieces an argument list is cut into when a call looks its arguments
// up: the list as its item value gives it, cut at commas outside quotes,
// the last piece at ";".
void CutArgumentPieces(CompiledItem& item, const std::vector<CompiledItem>& items, std::uint32_t& names) {
  std::string list = item.compiled.text;
  if (ItemOperand(list) == kindString) list = script::Quote(list);
  for (QuoteCutter cut(list, ','); !cut.Done();) {
    std::string piece = cut.Next();
    if (cut.Done()) piece = CutOutsideQuotes(piece, ';');
    TokenClass operand = ClassOf(piece, items, names);
    item.pieces.push_back({std::move(piece), std::move(operand)});
  }
}

// Splits an expression into its side-by-side index lists; not usable when
// lists nest, a bracket stands alone, or the text holds the slot bytes.
std::shared_ptr<IndexListTemplate> MakeTemplate(const std::string& text) {
  auto t = std::make_shared<IndexListTemplate>();
  if (text.find_first_of("\x01\x02") != std::string::npos) return t;
  std::size_t segmentStart = 0;
  bool inQuote = false;
  std::size_t open = script::npos;
  for (std::size_t i = 0; i < text.size(); i = gbk::nextChar(text, i)) {
    if (text[i] == '"') inQuote = !inQuote;
    if (inQuote || gbk::nextChar(text, i) != i + 1) continue;
    if (text[i] == '[') {
      if (open != script::npos) return t;
      open = i;
    } else if (text[i] == ']') {
      if (open == script::npos) return t;
      t->originalSegments.push_back(text.substr(segmentStart, open - segmentStart));
      t->lists.push_back(text.substr(open + 1, i - open - 1));
      std::vector<std::string> pieces;
      for (QuoteCutter cut(t->lists.back(), ','); !cut.Done();) pieces.push_back(cut.Next());
      t->pieces.push_back(std::move(pieces));
      segmentStart = i + 1;
      open = script::npos;
    }
  }
  if (open != script::npos) return t;
  t->originalSegments.push_back(text.substr(segmentStart));
  for (std::string segment : t->originalSegments) {
    bool quoted = false;
    for (std::size_t i = 0; i < segment.size(); i = gbk::nextChar(segment, i)) {
      if (segment[i] == '"') quoted = !quoted;
      if (quoted) continue;
      if (gbk::isSingle(segment, i, '{')) segment[i] = '[';
      else if (gbk::isSingle(segment, i, '}')) segment[i] = ']';
    }
    t->segments.push_back(std::move(segment));
  }
  // One slot per piece: the commas between the pieces stay in the text, where
  // they make a group an argument list.
  std::string slotted = t->segments[0];
  std::size_t slot = 0;
  for (std::size_t k = 0; k < t->lists.size(); ++k) {
    slotted += '[';
    for (std::size_t p = 0; p < t->pieces[k].size(); ++p) {
      if (p > 0) slotted += ',';
      slotted += SlotMarker(slot++);
    }
    slotted += ']';
    slotted += t->segments[k + 1];
  }
  try {
    t->compiled = CompileExpression(slotted);
  } catch (const EConvertError&) {
    return t;
  }
  // Quotes pair differently for literals ("\"\"\"" is one) than for index
  // lists: a slot that lands inside a literal is no word to fill.
  for (const CompiledItem& item : t->compiled->items)
    if (item.literal && item.compiled.text.find('\x01') != std::string::npos) return t;
  t->usable = true;
  return t;
}

}  // namespace

std::vector<OperandRef> CompiledText::LayoutAfter(std::size_t done) const {
  const std::size_t count = tokens.size();
  std::vector<std::size_t> next(count);
  std::vector<OperandRef> ref(count);
  for (std::size_t i = 0; i < count; ++i) {
    next[i] = i + 1;
    ref[i].token = static_cast<std::int32_t>(i);
  }
  for (std::size_t s = 0; s < done && s < steps.size(); ++s) {
    const PlanStep& step = steps[s];
    ref[step.survivor] = OperandRef{-1, static_cast<std::int32_t>(s)};
    for (std::uint8_t r = 0; r < step.removed; ++r) next[step.survivor] = next[next[step.survivor]];
  }
  std::vector<OperandRef> out;
  for (std::size_t i = 0; i < count; i = next[i]) out.push_back(ref[i]);
  return out;
}

std::size_t ItemNumber(std::string_view name) {
  if (name.size() < 7 || name.substr(0, 3) != "RE_" || name.substr(name.size() - 3) != "_RE") return 0;
  std::size_t n = 0;
  for (std::size_t i = 3; i + 3 < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 100000000) return 0;
    n = n * 10 + static_cast<std::size_t>(name[i] - '0');
  }
  return n;
}

std::string SlotMarker(std::size_t k) {
  std::string marker(1, '\x01');
  marker.append(std::to_string(k));
  marker += '\x02';
  return marker;
}

std::string QuotedSlotMarker(std::size_t k) {
  std::string marker("\"\x03");
  marker.append(std::to_string(k));
  marker += "\x04\"";
  return marker;
}

int QuotedSlotNumber(std::string_view itemText) {
  // The item text of a literal is the literal followed by ";".
  if (itemText.size() < 6 || itemText.substr(0, 2) != "\"\x03" || itemText.substr(itemText.size() - 3) != "\x04\";")
    return -1;
  int k = 0;
  for (std::size_t i = 2; i + 3 < itemText.size(); ++i) {
    if (itemText[i] < '0' || itemText[i] > '9' || k > 100000) return -1;
    k = k * 10 + (itemText[i] - '0');
  }
  return k;
}

std::string FillSlots(const std::string& token, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '\x01') {
      out += token[i];
      continue;
    }
    std::size_t end = token.find('\x02', i);
    out += values[static_cast<std::size_t>(std::stoul(token.substr(i + 1, end - i - 1)))];
    i = end;
  }
  return out;
}

std::shared_ptr<const CompiledExpression> CompileExpression(std::string_view text) {
  RewrittenExpression rewritten = RewriteExpression(text);
  auto compiled = std::make_shared<CompiledExpression>();
  compiled->top = CompileText(std::move(rewritten.tokenText));
  for (TItem& item : rewritten.items) {
    CompiledItem c;
    c.name = std::move(item.name);
    c.literal = item.text.find('"') != std::string::npos;
    c.argumentList = !c.literal && item.text.find(',') != std::string::npos;
    if (c.literal) {
      // A literal's value is its string, re-quoted: no lookup is involved.
      std::string value;
      std::uint8_t kind = 0;
      std::string name;
      LiteralOperand(SplitTokens(item.text).front(), value, kind, name);
      c.literalValue = script::Quote(value);
    }
    c.compiled = CompileText(std::move(item.text));
    compiled->items.push_back(std::move(c));
  }
  std::uint32_t& names = compiled->names;
  ClassifyTokens(compiled->top, compiled->items, names);
  for (CompiledItem& item : compiled->items) {
    ClassifyTokens(item.compiled, compiled->items, names);
    if (item.argumentList && item.compiled.slotTokens.empty()) CutArgumentPieces(item, compiled->items, names);
  }
  return compiled;
}

ExpressionCache::Entry& ExpressionCache::Find(const std::string& text) {
  auto it = entries_.find(text);
  if (it != entries_.end()) return it->second;
  if (text.size() > kMaxKeptText) {
    passing_ = Entry{};
    return passing_;
  }
  if (entries_.size() >= kMaxEntries || bytes_ + text.size() > kMaxBytes) {
    entries_.clear();
    bytes_ = 0;
  }
  bytes_ += text.size();
  return entries_[text];
}

std::shared_ptr<const CompiledExpression> ExpressionCache::Compiled(const std::string& text) {
  Entry& entry = Find(text);
  if (!entry.compiled) entry.compiled = CompileExpression(text);
  return entry.compiled;
}

bool ExpressionCache::HasIndexLists(const std::string& text) {
  Entry& entry = Find(text);
  if (entry.hasLists < 0) entry.hasLists = script::FindOutsideQuotes(text, '[') != script::npos ? 1 : 0;
  return entry.hasLists == 1;
}

std::shared_ptr<const IndexListTemplate> ExpressionCache::Template(const std::string& text) {
  Entry& entry = Find(text);
  if (!entry.lists) entry.lists = MakeTemplate(text);
  return entry.lists;
}

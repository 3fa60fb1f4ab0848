/*
 * Compiles expression texts into token plans and caches them by text. CompileExpression rewrites a
 * text into a top token text plus numbered items. CompileText splits each of them into tokens and
 * plans its operations level by level, and ClassifyTokens then marks every token as a literal, an
 * item, a name or a slotted token. MakeTemplate builds one compiled expression for a text with
 * side-by-side index lists, putting a \x01k\x02 marker in place of each list piece; FillSlots
 * later writes the piece values in. ExpressionCache keeps one entry per text, and each accessor
 * fills its own part of that entry only when first asked.
 */
#include "script/eval/expression_cache.h"

#include "base/sysutils.h"
#include "script/eval/expression_rewrite.h"
#include "script/script_text.h"

namespace {

// Beyond this many texts the cache starts anew (texts built at run time
// would otherwise grow it without end).
constexpr std::size_t kMaxEntries = 20000;

// The operations of a token text in order, found on its structure: every
// result stands in as an operand.
void MakePlan(CompiledText& c) {
  // Works on a copy so that c.tokens keeps the original tokens for classifying. Each operation is
  // applied to the copy, so the next search sees its result.
  Tokens structure = c.tokens;
  std::vector<OperandRef> layout(structure.size());
  for (std::size_t i = 0; i < layout.size(); ++i) layout[i].token = static_cast<std::int32_t>(i);
  // layouts ends up with one layout more than steps: layouts[s] is the operand layout before step
  // s runs.
  c.layouts.push_back(layout);
  for (Level level : kLevels) {
    for (std::size_t at; (at = NextOperation(level, structure)) != script::npos;) {
      // A "#" (NOT) at the logical level takes no left operand.
      bool unary = level == Level::Logical && structure[at] == "#";
      PlanStep step{level, structure[at][0], {}, {}};
      std::size_t first = at, last = at;
      // An operator at index 0 that is not unary has no left operand, so first stays at the
      // operator itself.
      if (!unary && at > 0) step.left = layout[first = at - 1];
      if (at + 1 < structure.size()) step.right = layout[last = at + 1];
      // Drops the operator and right operand, keeping index first. For "a;*;b;+;c;", the "*" at 1
      // removes 1..2 and leaves [x,+,c], and then "+" takes step 0 as its left operand.
      structure.erase(structure.begin() + static_cast<std::ptrdiff_t>(first + 1),
                      structure.begin() + static_cast<std::ptrdiff_t>(last + 1));
      layout.erase(layout.begin() + static_cast<std::ptrdiff_t>(first + 1),
                   layout.begin() + static_cast<std::ptrdiff_t>(last + 1));
      // The result becomes the token "x", so later searches see an operand at that place.
      structure[first].assign(1, 'x');
      layout[first] = OperandRef{-1, static_cast<std::int32_t>(c.steps.size())};
      // additiveStart counts the steps of the levels before Additive, so it is the index of the
      // first additive step.
      if (level < Level::Additive) ++c.additiveStart;
      c.steps.push_back(step);
      c.layouts.push_back(layout);
    }
  }
}

CompiledText CompileText(std::string text) {
  CompiledText c;
  c.trueFalse = script::IsTrueFalse(text);
  // A token text ends in ";", so a literal ends in a quote followed by that ";". True/false and
  // literal texts get no plan.
  c.literal = text.size() >= 2 && text[0] == '"' && text[text.size() - 2] == '"';
  c.tokens = SplitTokens(text);
  if (!c.trueFalse && !c.literal) MakePlan(c);
  for (std::size_t i = 0; i < c.tokens.size(); ++i)
    if (c.tokens[i].find('\x01') != std::string::npos) c.slotTokens.push_back(static_cast<std::uint32_t>(i));
  c.text = std::move(text);
  return c;
}

// Classifies the tokens of a text once its expression's items are known.
void ClassifyTokens(CompiledText& c, const std::vector<CompiledItem>& items) {
  c.classes.resize(c.tokens.size());
  for (std::size_t i = 0; i < c.tokens.size(); ++i) {
    TokenClass& t = c.classes[i];
    if (c.tokens[i].find('\x01') != std::string::npos) {
      t.type = TokenClass::Slotted;
      continue;
    }
    std::string name;
    if (LiteralOperand(c.tokens[i], t.value, t.kind, name)) {
      t.type = TokenClass::Literal;
      continue;
    }
    std::size_t n = ItemNumber(name);
    // The name check keeps a name that only looks like "RE_n_RE", but is not item n, from being
    // read as an item.
    if (n >= 1 && n <= items.size() && items[n - 1].name == name) {
      t.type = TokenClass::Item;
      t.item = static_cast<std::uint32_t>(n - 1);
    } else {
      t.type = TokenClass::Name;
      t.value = std::move(name);
    }
  }
}

// Splits an expression into its side-by-side index lists; not usable when
// lists nest, a bracket stands alone, or the text holds the slot bytes.
std::shared_ptr<IndexListTemplate> MakeTemplate(const std::string& text) {
  auto t = std::make_shared<IndexListTemplate>();
  // An early return leaves the template unusable. A text that already holds slot bytes would
  // confuse the markers with its own bytes.
  if (text.find_first_of("\x01\x02") != std::string::npos) return t;
  std::size_t segmentStart = 0;
  bool inQuote = false;
  std::size_t open = script::npos;
  for (std::size_t i = 0; i < text.size(); i = gbk::nextChar(text, i)) {
    if (text[i] == '"') inQuote = !inQuote;
    // Trail bytes of a multibyte character are skipped, so a byte equal to '[' inside such a
    // character opens no list.
    if (inQuote || gbk::nextChar(text, i) != i + 1) continue;
    if (text[i] == '[') {
      // A second "[" before a "]" means the lists nest, and that form is not supported here.
      if (open != script::npos) return t;
      open = i;
    } else if (text[i] == ']') {
      if (open == script::npos) return t;
      t->originalSegments.push_back(text.substr(segmentStart, open - segmentStart));
      t->lists.push_back(text.substr(open + 1, i - open - 1));
      std::string list = t->lists.back();
      std::vector<std::string> pieces;
      while (!list.empty()) pieces.push_back(CutOutsideQuotes(list, ','));
      t->pieces.push_back(std::move(pieces));
      segmentStart = i + 1;
      open = script::npos;
    }
  }
  // A "[" that is never closed also leaves the template unusable.
  if (open != script::npos) return t;
  t->originalSegments.push_back(text.substr(segmentStart));
  for (std::string segment : t->originalSegments) {
    bool quoted = false;
    for (std::size_t i = 0; i < segment.size(); i = gbk::nextChar(segment, i)) {
      if (segment[i] == '"') quoted = !quoted;
      if (quoted) continue;
      // Outside quotes, braces become brackets only in the segments. originalSegments keeps the
      // braces as written.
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

std::size_t ItemNumber(std::string_view name) {
  // A name must be "RE_" digits "_RE" with at least one digit. Any other form gives 0, which
  // callers reject as an item number.
  if (name.size() < 7 || name.substr(0, 3) != "RE_" || name.substr(name.size() - 3) != "_RE") return 0;
  std::size_t n = 0;
  for (std::size_t i = 3; i + 3 < name.size(); ++i) {
    // Stopping at more than 100000000 before the next multiply keeps n from overflowing.
    if (name[i] < '0' || name[i] > '9' || n > 100000000) return 0;
    n = n * 10 + static_cast<std::size_t>(name[i] - '0');
  }
  return n;
}

std::string SlotMarker(std::size_t k) {
  // For k = 3 the marker is the byte \x01, then "3", then \x02.
  std::string marker(1, '\x01');
  marker.append(std::to_string(k));
  marker += '\x02';
  return marker;
}

std::string FillSlots(const std::string& token, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '\x01') {
      out += token[i];
      continue;
    }
    std::size_t end = token.find('\x02', i);
    // Each marker number must be an index into values.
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
    // An item is an argument list when it holds a comma and no quote.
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
  // Items are classified only after all of them exist, so a token may refer to any item of the
  // expression.
  ClassifyTokens(compiled->top, compiled->items);
  for (CompiledItem& item : compiled->items) ClassifyTokens(item.compiled, compiled->items);
  return compiled;
}

ExpressionCache::Entry& ExpressionCache::Find(const std::string& text) {
  auto it = entries_.find(text);
  if (it != entries_.end()) return it->second;
  // At the limit every entry is dropped at once, so earlier texts are compiled again on their next
  // use.
  if (entries_.size() >= kMaxEntries) entries_.clear();
  return entries_[text];
}

std::shared_ptr<const CompiledExpression> ExpressionCache::Compiled(const std::string& text) {
  Entry& entry = Find(text);
  // compiled is set only when CompileExpression returns. If it throws, the entry stays empty and
  // the next call tries again.
  if (!entry.compiled) entry.compiled = CompileExpression(text);
  return entry.compiled;
}

bool ExpressionCache::HasIndexLists(const std::string& text) {
  Entry& entry = Find(text);
  // hasLists is -1 until the first check, then 1 or 0. Brackets inside quotes do not count.
  if (entry.hasLists < 0) entry.hasLists = script::FindOutsideQuotes(text, '[') != script::npos ? 1 : 0;
  return entry.hasLists == 1;
}

std::shared_ptr<const IndexListTemplate> ExpressionCache::Template(const std::string& text) {
  Entry& entry = Find(text);
  // Unusable templates are kept as well, so a text that failed is not split again.
  if (!entry.lists) entry.lists = MakeTemplate(text);
  return entry.lists;
}

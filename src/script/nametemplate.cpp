/*
 * Builds, for one shape of a call, a routine's point texts cut at the places where name-parameter
 * texts go, and decides which bound texts allow such a shape. KindOfBoundText gives each bound
 * text its BoundKind. The NameTemplate constructor cuts every point text with Cut, which stores a
 * BoundText only where a bound name stands. For expression texts, Cut also has the evaluator
 * prepare a copy with slot marks in place of the names. BoundText::Fill later puts a call's texts
 * into the pieces.
 */
#include "script/nametemplate.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "script/eval/expressioncache.h"
#include "script/values/scripttext.h"

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  // The tail is compared case-blind through the gbk helpers, and an end longer than the text never
  // matches.
  return end.size() <= text.size() && gbk::equalsNoCase(text.substr(text.size() - end.size()), end);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWordText(std::string_view text) {
  if (text.empty()) return false;
  // TRUE or FALSE counts. Otherwise the text needs a digit first and only digits and points, so
  // "1.5" and "1..2" pass but ".5" does not.
  if (script::IsTrueFalse(text)) return true;
  if (!IsDigit(text[0])) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; });
}

// Whether a name reaches into a word from before it: it ends with the
// word's beginning up to a point or its end, where an occurrence may end.
bool ReachesInto(std::string_view name, std::string_view word) {
  for (std::size_t t = 1; t <= word.size(); ++t)
    if ((t == word.size() || word[t] == '.') && EndsWithNoCase(name, word.substr(0, t))) return true;
  return false;
}

// Bytes that mark bound places in a prepared text.
bool HoldsMarkBytes(std::string_view text) {
  // A text that already holds these bytes is not prepared, because its own bytes could not be told
  // from the marks.
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '\x01' && c <= '\x04'; });
}

}  // namespace

BoundKind KindOfBoundText(const ParameterList& parameters, const std::vector<const std::string*>& bound,
                          std::size_t index) {
  const std::string& text = *bound[index];
  // Only parameters after index that are bound, within both lists, are checked.
  auto laterNameIn = [&](auto&& occurs) {
    for (std::size_t m = index + 1; m < bound.size() && m < parameters.size(); ++m)
      if (bound[m] && occurs(parameters[m].name)) return true;
    return false;
  };
  // A name occurs in a text bound before it where FindName finds it: the
  // search walks the bound text from its first character, as it walks the
  // text it stands in.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"' && text.find('"', 1) == text.size() - 1) {
    // The names are sought only in what lies between the quotes.
    const std::string_view body = std::string_view(text).substr(1, text.size() - 2);
    if (laterNameIn([&](const std::string& name) { return FindName(body, name) != 0; })) return BoundKind::None;
    return body.empty() ? BoundKind::EmptyQuoted : BoundKind::Quoted;
  }
  // Anything else must be a word text in which no later name occurs and into whose beginning none
  // reaches.
  if (!IsWordText(text) ||
      laterNameIn([&](const std::string& name) { return FindName(text, name) != 0 || ReachesInto(name, text); }))
    return BoundKind::None;
  return BoundKind::Word;
}

BoundText::BoundText(std::vector<NamePiece> pieces) : pieces_(std::move(pieces)) {
  // fixedLength_ sums the unbound pieces once, so FilledLength only adds the bound texts.
  for (const NamePiece& piece : pieces_) fixedLength_ += piece.text.size();
}

std::string BoundText::Fill(const std::vector<std::string>& texts) const {
  std::string out;
  out.reserve(FilledLength(texts));
  for (const NamePiece& piece : pieces_)
    out += piece.parameter < 0 ? piece.text : texts[static_cast<std::size_t>(piece.parameter)];
  return out;
}

std::size_t BoundText::FilledLength(const std::vector<std::string>& texts) const {
  std::size_t length = fixedLength_;
  for (const NamePiece& piece : pieces_)
    if (piece.parameter >= 0) length += texts[static_cast<std::size_t>(piece.parameter)].size();
  return length;
}

NameTemplate::NameTemplate(const PointList& points, const ParameterList& parameters, std::string shape,
                           ExpressionEngine& evaluator)
    : shape_(std::move(shape)), at_(points.size() * 2, -1) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ExecPoint& p = points[i];
    switch (p.kind) {
      case pointAssignment:
        // An assignment's target is cut but never prepared; its value text is prepared as an
        // expression.
        at_[2 * i] = Cut(Trim(p.text1), false, parameters, evaluator);
        at_[2 * i + 1] = Cut(Trim(p.text2), true, parameters, evaluator);
        break;
      case pointConditional:
      case pointLoopTest: at_[2 * i] = Cut(Trim(p.text1), true, parameters, evaluator); break;
      // A statement is read as written, untrimmed.
      case pointStatement: at_[2 * i] = Cut(p.text1, false, parameters, evaluator); break;
      // Other points have no text to cut and keep -1 in both entries.
      default: break;
    }
  }
}

const BoundText* NameTemplate::At(std::size_t index, int which) const {
  const std::size_t k = 2 * index + static_cast<std::size_t>(which);
  // An index past the points also gives null.
  return k < at_.size() && at_[k] >= 0 ? &texts_[static_cast<std::size_t>(at_[k])] : nullptr;
}

int NameTemplate::Cut(const std::string& text, bool expression, const ParameterList& parameters,
                      ExpressionEngine& evaluator) {
  std::vector<NamePiece> pieces{{text}};
  // Parameters beyond the shape, and those of kind None, stay in the text as written.
  for (std::size_t k = 0; k < shape_.size() && k < parameters.size(); ++k) {
    const auto kind = static_cast<BoundKind>(shape_[k]);
    if (kind != BoundKind::None)
      ReplaceNameInPieces(pieces, parameters[k].name, static_cast<int>(k), kind == BoundKind::Word);
  }
  // A single unbound piece means no bound name was found. Nothing is stored, and the point keeps
  // its own text.
  if (pieces.size() == 1 && pieces[0].parameter < 0) return -1;
  BoundText& cut = texts_.emplace_back(std::move(pieces));
  // Targets, statements and texts holding mark bytes are stored without a prepared form, so they
  // are filled and evaluated as written.
  if (!expression || HoldsMarkBytes(text)) return static_cast<int>(texts_.size() - 1);
  std::string marked;
  for (std::size_t s = 0; s < cut.pieces_.size(); ++s) {
    const NamePiece& piece = cut.pieces_[s];
    if (piece.parameter < 0) {
      marked += piece.text;
      continue;
    }
    const auto kind = static_cast<BoundKind>(shape_[static_cast<std::size_t>(piece.parameter)]);
    // Two quotes with a quote after them would read as one literal.
    if (kind == BoundKind::EmptyQuoted && s + 1 < cut.pieces_.size()) {
      const NamePiece& next = cut.pieces_[s + 1];
      // If the next piece is a parameter that does not start a word, or a literal that starts with
      // a quote, preparing is given up and the text is stored unprepared.
      if (next.parameter >= 0 ? !next.wordStart : next.text[0] == '"') return static_cast<int>(texts_.size() - 1);
    }
    // Word texts get a plain slot mark and quoted texts a quoted one, each carrying the parameter
    // number.
    marked += kind == BoundKind::Word ? SlotMarker(static_cast<std::size_t>(piece.parameter))
                                      : QuotedSlotMarker(static_cast<std::size_t>(piece.parameter));
  }
  // cut still refers to the entry just added, because texts_ does not grow in between.
  cut.prepared_ = evaluator.PrepareTemplate(std::move(marked));
  return static_cast<int>(texts_.size() - 1);
}

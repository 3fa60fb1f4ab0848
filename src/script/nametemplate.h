#pragma once
// The points of a routine with the texts bound to its name parameters left
// out. A call puts the text of each name parameter's argument in place of
// the parameter's name in the texts of the routine's points, one parameter
// after the other (TScript::SubstituteName). When every bound text is a
// quoted string, or a plain word (a number or a truth value), in which no
// later parameter's name occurs and into which none reaches, where the texts
// end up depends only on which parameters are bound and on the kinds of
// their texts: the shape of the call. For each shape the point texts are cut
// once at those places, and their expressions are prepared once with marks
// there, so that every call of that shape runs the routine's own points with
// its texts put in.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/eval/expressionengine.h"
#include "script/execpoint.h"
#include "script/parameterlist.h"
#include "script/wordsearch.h"

// The kind of a bound text, one character of a shape each.
enum class BoundKind : char {
  None = '-',         // not bound, or a text that must be written out
  Quoted = 'q',       // a quoted string with something between the quotes
  EmptyQuoted = 'e',  // two quotes
  Word = 'w',         // digits and points beginning with a digit, or TRUE or FALSE
};

// The kind of the text bound to parameter `index`, where `bound` holds the
// texts of all parameters (null where a parameter is not bound); None when
// it must be written out because a later bound parameter's name occurs in
// it or reaches into it, or it is of no other kind.
BoundKind KindOfBoundText(const ParameterList& parameters, const std::vector<const std::string*>& bound,
                          std::size_t index);

// One point text cut at the places of bound texts.
class BoundText {
public:
  explicit BoundText(std::vector<NamePiece> pieces);
  // The text with the bound texts (one per parameter) put in, as
  // SubstituteName writes it.
  std::string Fill(const std::vector<std::string>& texts) const;
  std::size_t FilledLength(const std::vector<std::string>& texts) const;
  // The text prepared with marks where the bound texts go; null when it
  // must be written out to be evaluated.
  const PreparedText* Prepared() const { return prepared_.get(); }

private:
  friend class NameTemplate;
  std::vector<NamePiece> pieces_;
  std::size_t fixedLength_ = 0;
  std::shared_ptr<const PreparedText> prepared_;
};

class NameTemplate {
public:
  // `shape` holds one BoundKind per parameter.
  NameTemplate(const PointList& points, const ParameterList& parameters, std::string shape,
               ExpressionEngine& evaluator);
  const std::string& Shape() const { return shape_; }
  // The first and second texts of the point at a 0-based index when a
  // bound text stands in them, else null.
  const BoundText* Text1(std::size_t index) const { return At(index, 0); }
  const BoundText* Text2(std::size_t index) const { return At(index, 1); }

private:
  const BoundText* At(std::size_t index, int which) const;
  // The text cut at the bound places, prepared as an expression when
  // `expression`; -1 when no bound text stands in it.
  int Cut(const std::string& text, bool expression, const ParameterList& parameters, ExpressionEngine& evaluator);

  std::string shape_;
  std::vector<BoundText> texts_;
  std::vector<int> at_;  // two per point: the entry of texts_ or -1
};

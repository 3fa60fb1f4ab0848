/*
 * Renders one record as a row text. RenderTemplate walks the record's attributes and the
 * template's '~' pieces in step, writing each value through its piece. ExpandIndexes then rewrites
 * the "$index_N_" markers of the joined text with attribute N. Both choice forms are split by
 * SplitChoice, and IsZero picks the branch.
 */
#include "pageobjects/widgets/rowtemplate.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"

namespace {

constexpr std::string_view kChoiceMarker = "$i?|";
constexpr std::string_view kIndexMarker = "$index_";
constexpr std::string_view kValueMarker = "s%";

bool IsZero(std::string_view value) {
  int number = 0;
  // Only a text that parses as a whole number equal to 0 counts: "0" is zero, "abc" is not.
  return TryStrToInt(value, number) && number == 0;
}

// "A|B|rest": the text for 0, the text for any other value, and what
// follows; missing parts are empty.
struct Choice {
  std::string ifZero, otherwise, rest;
};

Choice SplitChoice(std::string_view text) {
  Choice choice;
  // "yes|no|tail" gives "yes", "no" and "tail"; a text without '|' fills only ifZero.
  const std::size_t first = gbk::find(text, '|');
  choice.ifZero = text.substr(0, first);
  if (first == std::string_view::npos) return choice;
  const std::size_t second = gbk::find(text, '|', first + 1);
  choice.otherwise =
      text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  if (second != std::string_view::npos) choice.rest = text.substr(second + 1);
  return choice;
}

// Every `marker` becomes `value`; what a replacement put in is not searched.
std::string ReplaceAll(std::string text, std::string_view marker, std::string_view value) {
  // The search restarts after the inserted value, so "s%" inside a value is not replaced again:
  // "s% of s%" with value 7 gives "7 of 7".
  for (std::size_t at = gbk::find(text, marker); at != std::string::npos;
       at = gbk::find(text, marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}

std::string ExpandIndexes(std::string text, const TmyNode& record) {
  std::size_t from = 0;
  for (std::size_t at; (at = gbk::find(text, kIndexMarker, from)) != std::string::npos;) {
    const std::size_t digits = at + kIndexMarker.size();
    const std::size_t end = gbk::find(text, '_', digits);
    const std::string number = end == std::string::npos ? std::string() : text.substr(digits, end - digits);
    // A marker without a closing '_', or with non-digits before it, is passed over by one
    // character and left in the text.
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      from = at + 1;  // not a marker
      continue;
    }
    // More than nine digits counts as index 0, which is never listed, so stoul cannot overflow.
    const std::size_t n = number.size() > 9 ? 0 : std::stoul(number);
    const bool listed = n >= 1 && n <= record.Attributes.size();
    const std::string value = listed ? record.Attributes[n - 1].second : std::string();
    std::string_view after = std::string_view(text).substr(end + 1);
    std::string inserted, rest;
    if (after.starts_with("?|")) {
      Choice choice = SplitChoice(after.substr(2));
      // An unlisted attribute inserts nothing even in the choice form, but the rest after the
      // second '|' is kept.
      if (listed) inserted = IsZero(value) ? choice.ifZero : choice.otherwise;
      rest = std::move(choice.rest);
    } else {
      inserted = value;
      // After a plain marker, leading blanks of what follows are dropped: "$index_2_  x" with
      // value "b" gives "bx".
      rest = TrimLeft(after);
    }
    text = text.substr(0, at) + inserted + rest;
    // The search resumes after the inserted text, so markers that come from a value are not
    // expanded.
    from = at + inserted.size();
  }
  return text;
}

}  // namespace

std::string RenderTemplate(const TmyNode& record, std::string_view rowTemplate) {
  // A record with blank text or no attributes renders empty, whatever the template.
  if (Trim(record.Text).empty() || record.Attributes.empty()) return {};
  if (Trim(rowTemplate).empty()) return record.JoinValues();
  std::string_view pieces = rowTemplate;
  std::string text;
  for (const auto& [name, value] : record.Attributes) {
    // Pieces are cut one per attribute; pieces left over after the last attribute are never read.
    std::string piece = CutItem(pieces, '~');
    if (piece.empty()) {
      text += value;
      continue;
    }
    if (piece == "_") continue;
    if (const std::size_t at = gbk::find(piece, kChoiceMarker); at != std::string::npos) {
      const Choice choice = SplitChoice(std::string_view(piece).substr(at + kChoiceMarker.size()));
      // A piece "x$i?|off|on|y" with value 0 becomes "xoffy"; any other value gives "xony".
      piece = piece.substr(0, at) + (IsZero(value) ? choice.ifZero : choice.otherwise) + choice.rest;
    }
    text += ReplaceAll(piece, kValueMarker, value);
  }
  return ExpandIndexes(std::move(text), record);
}

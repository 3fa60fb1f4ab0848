/*
 * ParseAttributes splits a text into trimmed name and value nodes in order. GetValue looks them up
 * by name.
 */
#include "markup/attributelist.h"

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"

namespace {

std::string withoutOuterQuotes(std::string_view value) {
  // Each quotation mark is removed independently, so a lone leading quote is still dropped.
  if (!value.empty() && value.front() == '"') value.remove_prefix(1);
  if (!value.empty() && value.back() == '"') value.remove_suffix(1);
  return std::string(value);
}

}  // namespace

void TAttributeList::ParseAttributes(std::string_view text, char separator) {
  std::string_view rest = text;
  if (gbk::find(rest, '=') == std::string_view::npos) return;
  // Each pass consumes a name up to "=" and a value up to the separator, until the text is used
  // up.
  while (!rest.empty()) {
    std::string name = Trim(CutItem(rest, '='));
    rest = TrimView(rest);
    std::string value = CutItem(rest, separator);
    rest = TrimView(rest);
    Nodes_.push_back({std::move(name), withoutOuterQuotes(TrimView(value))});
  }
}

std::string TAttributeList::GetValue(std::string_view name) const {
  // A returned copy comes from the first match, so later duplicate names are never seen.
  for (const TAttributeNode& node : Nodes_)
    if (gbk::equalsNoCase(node.Name, name)) return node.Value;
  return {};
}

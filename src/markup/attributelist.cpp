#include "markup/attributelist.h"

#include "markup/textcutters.h"
#include "platform/gbk.h"
#include "platform/sysutils.h"

namespace {

std::string withoutOuterQuotes(std::string value) {
  if (!value.empty() && value.front() == '"') value.erase(0, 1);
  if (!value.empty() && value.back() == '"') value.pop_back();
  return value;
}

}  // namespace

void TAttributeList::ParseAttributes(std::string_view text, char separator) {
  std::string rest(text);
  if (gbk::find(rest, '=') == std::string::npos) return;
  while (!rest.empty()) {
    std::string name = Trim(CutItem(rest, '='));
    rest = Trim(rest);
    std::string value = Trim(CutItem(rest, separator));
    rest = Trim(rest);
    Nodes_.push_back({std::move(name), withoutOuterQuotes(std::move(value))});
  }
}

std::string TAttributeList::GetValue(std::string_view name) const {
  for (const TAttributeNode& node : Nodes_)
    if (SameText(node.Name, name)) return node.Value;
  return {};
}

#include "net/goserver/aliasnode.h"

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "base/workcount.h"

namespace {

// Splits "A|B|rest" (the text after a "?|" marker) into its three parts;
// missing parts are empty.
struct Choice {
  std::string ifZero, otherwise, rest;
};

Choice SplitChoice(std::string_view text) {
  Choice c;
  std::size_t bar1 = text.find('|');
  c.ifZero = text.substr(0, bar1);
  if (bar1 == std::string_view::npos) return c;
  std::size_t bar2 = text.find('|', bar1 + 1);
  c.otherwise = text.substr(bar1 + 1, bar2 == std::string_view::npos ? std::string_view::npos : bar2 - bar1 - 1);
  if (bar2 != std::string_view::npos) c.rest = text.substr(bar2 + 1);
  return c;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

void TAliasNode::Parse() {
  Attributes.clear();
  std::string_view rest = Text;
  while (gbk::find(rest, '=') != std::string_view::npos) {
    std::string name = Trim(CutItem(rest, '='));
    std::string value = Trim(CutItem(rest, ';'));
    Attributes.emplace_back(std::move(name), std::move(value));
  }
}

std::string TAliasNode::GetAttr(std::string_view name) const {
  for (const auto& [n, v] : Attributes) {
    ++ThreadWorkCount().ItemsScanned;
    if (gbk::equalsNoCase(n, name)) return v;
  }
  return {};
}

bool TAliasNode::SetAttr(std::string_view name, std::string_view value) {
  for (auto& [n, v] : Attributes)
    if (gbk::equalsNoCase(n, name)) {
      v = value;
      return true;
    }
  return false;
}

std::string TAliasNode::JoinValues() const {
  if (Trim(Text).empty()) return {};
  std::string joined;
  for (const auto& attribute : Attributes) joined += attribute.second + ";";
  return joined;
}

std::string TAliasNode::FormatRecord(std::string_view rowTemplate) const {
  if (Trim(Text).empty() || Attributes.empty()) return {};
  if (Trim(rowTemplate).empty()) return JoinValues();
  std::string written;
  std::string_view pieces = rowTemplate;
  for (const auto& attribute : Attributes) {
    const std::string& value = attribute.second;
    const std::size_t tilde = pieces.find('~');
    std::string piece(pieces.substr(0, tilde));
    pieces = tilde == std::string_view::npos ? std::string_view() : pieces.substr(tilde + 1);
    if (piece.empty()) {
      written += value;
      continue;
    }
    if (piece == "_") continue;
    if (std::size_t test = piece.find("$i?|"); test != std::string::npos) {
      Choice c = SplitChoice(std::string_view(piece).substr(test + 4));
      piece = piece.substr(0, test) + (StrToInt(value) == 0 ? c.ifZero : c.otherwise) + c.rest;
    }
    if (piece.find("s%") != std::string::npos) written += ReplaceAll(piece, "s%", value);
    else written += piece + value;
  }
  return ExpandIndexes(std::move(written));
}

// "$index_N_" writes attribute N's value (counted from 1); "$index_N_?|A|B|"
// writes A when that value is 0 and B otherwise. The search goes on after
// what was written, so values that hold the marker are never expanded
// again (a value naming itself would otherwise never end).
std::string TAliasNode::ExpandIndexes(std::string written) const {
  static constexpr std::string_view kMarker = "$index_";
  std::size_t from = 0;
  for (std::size_t at; (at = written.find(kMarker, from)) != std::string::npos;) {
    const std::string kept = written.substr(0, at);
    std::string after = written.substr(at + kMarker.size());
    const std::size_t underscore = after.find('_');
    const int n = StrToInt(after.substr(0, underscore));
    after = underscore == std::string::npos ? std::string() : after.substr(underscore + 1);
    const bool listed = n >= 1 && static_cast<std::size_t>(n) <= Attributes.size();
    const std::string value = listed ? Attributes[static_cast<std::size_t>(n - 1)].second : std::string();
    std::string inserted, rest;
    if (after.starts_with("?|")) {
      Choice c = SplitChoice(std::string_view(after).substr(2));
      if (listed) inserted = StrToInt(value) == 0 ? c.ifZero : c.otherwise;
      rest = c.rest;
    } else {
      inserted = value;
      rest = Trim(after);
    }
    written = kept + inserted + rest;
    from = kept.size() + inserted.size();
  }
  return written;
}

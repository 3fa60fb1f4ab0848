#pragma once
// One record of a game-server list: a text of pairs (a name, "=", a value
// and ";") and the attributes parsed from it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TAliasNode {
public:
  explicit TAliasNode(std::string text) : Text(std::move(text)) { Parse(); }

  // Rebuilds Attributes from Text. An item that begins with a double quote
  // runs to the closing quote and keeps its quotes; a part without "=" at
  // the end is ignored.
  void Parse();
  // The value of the first attribute of that name (any case), or empty.
  std::string GetAttr(std::string_view name) const;
  // False, and nothing added, when there is no attribute of that name.
  bool SetAttr(std::string_view name, std::string_view value);
  // Every value followed by ";".
  std::string JoinValues() const;
  // The record written by a row template; throws EConvertError where the
  // template tests a value that is no whole number.
  std::string FormatRecord(std::string_view rowTemplate) const;

  std::string Text;
  std::vector<std::pair<std::string, std::string>> Attributes;
  int SortKey = 0;

private:
  std::string ExpandIndexes(std::string written) const;
};

#pragma once
// The name and value pairs of one node of a page's scene.
#include <string>
#include <string_view>
#include <vector>

struct TAttributeNode {
  std::string Name;
  std::string Value;
};

class TAttributeList {
public:
  // Appends one node per "name=value" pair of `text`, pairs separated by
  // `separator`. Names and values are trimmed and a value loses one leading
  // and one trailing quotation mark; a quoted value may hold the separator.
  // A last part without "=" becomes a name with an empty value. A text
  // without any "=" adds nothing.
  void ParseAttributes(std::string_view text, char separator);
  // Value of the first node of that name (ASCII case ignored), or empty.
  std::string GetValue(std::string_view name) const;
  void Clear() { Nodes_.clear(); }

  const std::vector<TAttributeNode>& Nodes() const { return Nodes_; }

private:
  std::vector<TAttributeNode> Nodes_;
};

#pragma once
// A style list: the link styles of a page's style sheets and the text
// styles of a rich-text box, in the order they were added. The list owns
// its entries.
#include <memory>
#include <string_view>
#include <vector>

#include "markup/pagelengths.h"
#include "markup/styles/linkstyles.h"

class TStyleList {
public:
  int Count() const { return static_cast<int>(entries_.size()); }
  const TStyleEntry& operator[](int index) const { return *entries_.at(static_cast<std::size_t>(index)); }
  // Frees every entry.
  void Clear() { entries_.clear(); }

  // Adds or updates link styles from the rules of `sheet`. A "{" without
  // its "}" shows "error style string" and ends the reading; a declaration
  // without ":" shows "error style string without :" and leaves that rule's
  // state as it was. Styles read before stay. A selector that names no
  // link state and a property that a link does not take are passed over,
  // `mend` hearing of each.
  void ParseStyleSheet(std::string_view sheet, const markup::TValueMend& mend = {});

  // The first link style, or the first text style, whose name equals
  // `name` ignoring ASCII case; nullptr when there is none. A lookup never
  // gives an entry of the other kind.
  TLinkStyle* FindStyle(std::string_view name) const;
  TNewTextStyle* FindTextStyle(std::string_view name) const;

private:
  friend int AddTextStyle(TStyleList& list, PNewTextStyle style);
  TLinkStyle& LinkStyleNamed(const std::string& name);

  std::vector<std::unique_ptr<TStyleEntry>> entries_;
};

// Appends a text style, which the list then owns, and gives its index
// (-1 for no style).
int AddTextStyle(TStyleList& list, PNewTextStyle style);

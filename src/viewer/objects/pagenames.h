#pragma once
// Finding what a page named, by one walk whose comparison each operation
// chooses. The page's objects and scene nodes answer to the names the page
// gave them without regard to case, GBK characters whole, and come in page
// order; the page, the script commands, the object list's visibility
// switch and the script events all look names up here. Form fields compare
// exactly to be tested and moved, without regard to case to set or read a
// value; the registries of a self-drawn control refuse only a name that
// exists exactly and find without regard to case.
#include <cstddef>
#include <functional>
#include <string_view>

#include "base/gbk.h"

// How an operation compares the names it looks up.
enum class NameMatch {
  Exact,   // byte for byte, case included
  NoCase,  // gbk::equalsNoCase
};

inline bool NamesMatch(NameMatch match, std::string_view a, std::string_view b) {
  return match == NameMatch::Exact ? a == b : gbk::equalsNoCase(a, b);
}

// Visits, in page order, the items whose name (`NameOf`: a name member, a
// getter or a function of the item) matches `Name`. `ItemAt(i)` gives item
// i, or null past the last; it is asked afresh at each step, so the walk
// follows a list that grows or is replaced while it runs. `Visit` returns
// false to stop the walk, which then looks no further.
template <class ItemAt, class NameOf, class Visit>
void VisitNamed(ItemAt&& itemAt, NameOf&& nameOf, std::string_view name, NameMatch match, Visit&& visit) {
  for (std::size_t i = 0;; ++i) {
    auto* item = itemAt(i);
    if (!item) return;
    if (NamesMatch(match, std::invoke(nameOf, *item), name) && !visit(*item)) return;
  }
}

// The same for the names a page gave: without regard to case.
template <class ItemAt, class NameOf, class Visit>
void VisitNamed(ItemAt&& itemAt, NameOf&& nameOf, std::string_view name, Visit&& visit) {
  VisitNamed(itemAt, nameOf, name, NameMatch::NoCase, visit);
}

// `ItemAt` over a list of owning pointers.
template <class List>
auto ListItemAt(const List& list) {
  return [&list](std::size_t i) { return i < list.size() ? list[i].get() : nullptr; };
}

// The first item of a list of owning pointers whose name matches; null when
// none does.
template <class List, class NameOf>
auto FindNamed(const List& list, NameOf&& nameOf, std::string_view name, NameMatch match) {
  decltype(list.front().get()) found = nullptr;
  VisitNamed(ListItemAt(list), nameOf, name, match, [&](auto& item) {
    found = &item;
    return false;
  });
  return found;
}

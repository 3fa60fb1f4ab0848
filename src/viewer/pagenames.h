#pragma once
// Finding what a page named: its objects and scene nodes answer to the
// names the page gave them without regard to case, GBK characters whole,
// and come in page order. The page, the script commands, the object list's
// visibility switch and the script events all look names up here.
#include <functional>
#include <ranges>
#include <string_view>
#include <utility>

#include "base/gbk.h"

// The items of `Items` whose name (`NameOf`: a name member, a getter or a
// function of the item) is `Name`, as a view in the items' order; a walk
// that stops at the first looks no further.
template <std::ranges::viewable_range Items, class NameOf>
auto Named(Items&& items, NameOf nameOf, std::string_view name) {
  return std::views::filter(std::forward<Items>(items), [nameOf, name](const auto& item) {
    return gbk::equalsNoCase(std::invoke(nameOf, item), name);
  });
}

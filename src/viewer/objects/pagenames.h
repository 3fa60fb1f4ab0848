#pragma once
// Finding what a page named: its objects and scene nodes answer to the
// names the page gave them without regard to case, GBK characters whole,
// and come in page order. The page, the script commands, the object list's
// visibility switch and the script events all look names up here.
#include <cstddef>
#include <functional>
#include <string_view>

#include "base/gbk.h"

// Visits, in page order, the items whose name (`NameOf`: a name member, a
// getter or a function of the item) is `Name`. `ItemAt(i)` gives item i,
// or null past the last; it is asked afresh at each step, so the walk
// follows a list that grows or is replaced while it runs. `Visit` returns
// false to stop the walk, which then looks no further.
template <class ItemAt, class NameOf, class Visit>
void VisitNamed(ItemAt&& itemAt, NameOf&& nameOf, std::string_view name, Visit&& visit) {
  for (std::size_t i = 0;; ++i) {
    auto* item = itemAt(i);
    if (!item) return;
    if (gbk::equalsNoCase(std::invoke(nameOf, *item), name) && !visit(*item)) return;
  }
}

#pragma once
// Look-ups in lists that own their items through unique_ptr.
#include <algorithm>
#include <memory>
#include <vector>

// Position of an item in the list that owns it; -1 when it is not there.
template <typename T>
int IndexOfOwned(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  const auto found = std::find_if(list.begin(), list.end(), [item](const auto& owned) { return owned.get() == item; });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

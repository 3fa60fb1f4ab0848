#pragma once
// The guard of a setter whose follow-up work (a repaint, a new layout) is
// for a change only.
#include <utility>

// Sets `field` to `value` and tells whether that changed it.
template <typename T, typename V>
bool SetIfChanged(T& field, V&& value) {
  if (field == value) return false;
  field = std::forward<V>(value);
  return true;
}

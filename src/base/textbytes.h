#pragma once
// The bytes a text holds beyond the string object it lives in, when it was
// made to its length: none for a short one kept inside the object. What
// budgets of held text count for each text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline const std::size_t kTextInsideString = std::string().capacity();

inline std::int64_t HeldBytes(std::string_view text) {
  return text.size() > kTextInsideString ? static_cast<std::int64_t>(text.size()) + 1 : 0;
}

#pragma once
// Searches for whole words and names in script text, compared without
// regard to case; only A-Z, a-z, 0-9 and "_" are word characters.
#include <cstddef>
#include <string>
#include <string_view>

// 1-based position of the first occurrence of `word` outside double-quoted
// stretches with no word character directly before or after it; 0 when
// there is none.
std::size_t FindWholeWord(std::string_view text, std::string_view word);
// 1-based position of the first occurrence of `name` at or after the
// 1-based position `from` that no word character directly follows; the
// character before it and quotes are not examined. 0 when there is none.
std::size_t FindName(std::string_view text, std::string_view name, std::size_t from = 1);
// Replaces every occurrence that FindName finds; the search goes on behind
// each inserted replacement.
std::string ReplaceName(std::string text, std::string_view name, std::string_view replacement);

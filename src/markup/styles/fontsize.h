#pragma once
#include <string>
#include <string_view>

// A font size a page sets. A size of 0 would draw text one pixel high,
// which no one can read: the text keeps the size it already has, as with a
// size that does not read.
constexpr bool IsNoFontSize(int asked) { return asked == 0; }
constexpr int PageFontSize(int asked, int current) { return IsNoFontSize(asked) ? current : asked; }

// What an author is told of a size the text does not take, `name` being
// the attribute that sets it and `value` its value as written.
inline std::string NoFontSizeText(std::string_view name, std::string_view value) {
  return std::string(name) + " \"" + std::string(value) + "\" is no size and is passed over";
}

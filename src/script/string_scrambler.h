#pragma once
// The keyless scrambler of script string files: every byte becomes four
// upper-case hexadecimal digits (its product with the scrambler's
// multiplier, with a random filler or a "0" in front of a short product).
#include <optional>
#include <string>
#include <string_view>

namespace script {

std::string ScrambleStringLine(std::string_view text);
// Nothing when the line holds a group that is not hexadecimal.
std::optional<std::string> UnscrambleStringLine(std::string_view line);

}  // namespace script

#pragma once
// The built-in constants of the language. They are read-only and answer
// before any variable of the same name.
#include <cstddef>
#include <string>
#include <string_view>

namespace script {

// The value of the constant `upperName` (already upper-cased), read at the
// moment of asking for the screen and mouse values; false when the name is
// no constant.
bool LookupConstant(std::string_view upperName, std::string& value);
// The same for a name in any case. Constant names are ASCII, so a name
// with other bytes is none and the rest is upper-cased here, in place of a
// copy.
bool LookupConstantAnyCase(std::string_view name, std::string& value);

}  // namespace script

#pragma once
// The built-in constants of the language. They are read-only and answer
// before any variable of the same name.
#include <string>
#include <string_view>

namespace script {

// The value of the constant `upperName` (already upper-cased), read at the
// moment of asking for the screen and mouse values; false when the name is
// no constant.
bool LookupConstant(std::string_view upperName, std::string& value);

}  // namespace script

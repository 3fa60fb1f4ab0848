#pragma once
// The one settings source. Each caller names its key and gives the default
// value; a settings file overrides it, and tests override both.
//
// The file is "key = value" lines ("#" starts a comment), read from the
// path in GOREADER_SETTINGS, else from $XDG_CONFIG_HOME/goreader/settings.ini
// (or ~/.config/goreader/settings.ini).
#include <string>
#include <string_view>

namespace settings {

std::string Get(std::string_view key, std::string_view fallback);
int GetInt(std::string_view key, int fallback);

// Overrides a key until Reset (tests, command-line options).
void Set(std::string_view key, std::string_view value);
// Drops every override and reads the file again on the next Get.
void Reset();

}  // namespace settings

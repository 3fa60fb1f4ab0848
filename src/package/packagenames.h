#pragma once
// Member names: GBK text whose folder parts are separated by "\".
#include <optional>
#include <string>
#include <string_view>

// The file-name part: what follows the last "\" or ":" (never the trail
// byte of a double-byte character).
std::string FileNamePart(std::string_view name);

// The name under which a member may be written into a folder: what follows
// the last "\", "/" or ":". Nothing when that is empty, "." or "..", or when
// it holds a zero byte, so that a member never lands outside the folder.
std::optional<std::string> PlainFileName(std::string_view name);

// The host (UTF-8) name under which a member is written into a folder: its
// plain file name converted, checked once more byte by byte so that no "/"
// or zero byte reaches the host whatever the conversion made. Nothing when
// the member has no such name.
std::optional<std::string> HostFileName(std::string_view name);

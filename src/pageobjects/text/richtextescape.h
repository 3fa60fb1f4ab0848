#pragma once
// The angle brackets of rich-text run texts as the box's mark-up writes
// them: "<" as "&#LT" and ">" as "&#GT".
#include <string>
#include <string_view>

std::string EscapeLT(std::string_view text);
std::string EscapeGT(std::string_view text);
std::string UnescapeLT(std::string_view text);
std::string UnescapeGT(std::string_view text);

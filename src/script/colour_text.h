#pragma once
// Colour texts as the class library reads them: a colour name ("clRed",
// "clBtnFace", ...; without regard to case) or a number in decimal or
// "$" hexadecimal. Colour numbers are $00BBGGRR.
#include <cstdint>
#include <string_view>

namespace script {

// Throws EConvertError for a text that is neither.
std::int32_t StringToColor(std::string_view text);

}  // namespace script

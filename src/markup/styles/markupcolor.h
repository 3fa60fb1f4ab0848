#pragma once
// Colour values written in pages.
#include <string_view>

#include "base/colors.h"

// A colour name such as "clRed" or a number; "#" is read as "$", so
// "#0000FF" is pure red (red in the lowest byte). Throws EConvertError
// for anything else.
TColor ReadMarkupColor(std::string_view text);

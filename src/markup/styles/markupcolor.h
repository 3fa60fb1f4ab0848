#pragma once
// Colour values written in pages.
#include <string_view>

#include "base/colors.h"
#include "markup/pagelengths.h"

// A colour name such as "clRed" or a number; "#" is read as "$", so
// "#0000FF" is pure red (red in the lowest byte). Throws EConvertError
// for anything else.
TColor ReadMarkupColor(std::string_view text);
// The same, read forgivingly as the layout reads a page's values: anything
// else is passed over, `fallback` is the colour and `mend` hears of it as
// the value of attribute `name`.
TColor ReadMarkupColor(std::string_view text, TColor fallback, std::string_view name, const markup::TValueMend& mend);

#pragma once
// Reading the values of scene attributes. Colours are a colour name or a
// number ("$" hexadecimal in the order blue, green, red; "#" read as "$");
// integers are decimal or "$" hexadecimal. A value that cannot be read
// throws EConvertError.
#include <string_view>

#include "base/colors.h"

// color, LineColor, FillColor: only the first "#" stands for "$".
TColor SceneColor(std::string_view Value);
// bgcolor, line-color, font-color: every "#" stands for "$".
TColor SceneColorAllHashes(std::string_view Value);
// Kept within a range that box arithmetic cannot overflow: no scene is a
// million pixels across.
int SceneInt(std::string_view Value);

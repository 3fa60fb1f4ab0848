#pragma once
// One state of a link style put on a font: the style sheet's family, size,
// colour, style, weight and decoration, and its background colour. Values
// that are not set, or cannot be read, leave the font as it was.
#include <string>
#include <vector>

#include "base/colors.h"
#include "markup/styles/linkstyles.h"
#include "platform/font.h"

void ApplyLinkState(const TStyleFontItem& state, TFont& font, TColor& background);
// What the font does not take of a state's values, as an author is told
// it: a size or colour that cannot be read, a size of 0.
std::vector<std::string> LinkStateMends(const TStyleFontItem& state);

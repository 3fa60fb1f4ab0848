#pragma once
// One state of a link style put on a font: the style sheet's family, size,
// colour, style, weight and decoration, and its background colour. Values
// that are not set, or cannot be read, leave the font as it was.
#include "base/colors.h"
#include "markup/styles/linkstyles.h"
#include "platform/font.h"

void ApplyLinkState(const TStyleFontItem& state, TFont& font, TColor& background);

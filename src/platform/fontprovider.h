#pragma once
// Where a canvas gets its glyphs and text metrics. The real provider draws
// with the installed fonts; the fixed provider gives metrics that do not
// depend on any font, so that layout can be checked to the pixel: a
// character below U+0080 is 6 pixels wide, any other character 12, and every
// text is 12 pixels high, whatever the font. It draws each character as a
// box inset by one pixel in the font's colour (plus a line on the cell's
// last row when underlined), so that painted positions can be checked too.
// Tests install the fixed provider with ScopedService<const FontProvider>.
#include "base/service.h"

class FontProvider;  // defined inside the platform layer

const FontProvider& InstalledFontProvider();
const FontProvider& FixedFontProvider();

// The provider that new canvases start with: the installed fonts unless
// another is installed.
const FontProvider& DefaultFontProvider();

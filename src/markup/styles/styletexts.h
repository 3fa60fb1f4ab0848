#pragma once
// Single values read out of inline style texts ("FONT-SIZE:14;FONT-FAMILY:
// 宋体;"), the colour reader they share, and measuring text in such a style.
// A key counts only at the start of the text or after a blank or ";".
#include <string>
#include <string_view>

#include "base/colors.h"

// TEXT-DECORATION: NORMAL 0, UNDERLINE 1, OVERLINE 2, LINE-THROUGH 3,
// BLINK 4; anything else, or no such key, 0.
int ParseTextDecoration(std::string_view styleText);
// FONT-WEIGHT: NORMAL 0, BOLD 1, BOLDER 2, LIGHTER 3; anything else 0.
int ParseFontWeight(std::string_view styleText);
// FONT-STYLE: NORMAL 0, any other value 1; no such key 0.
int ParseFontStyle(std::string_view styleText);

// STROKE as a colour (ParseColorValue), 0 without it.
TColor ParseStrokeColor(std::string_view styleText);
// FONT-SIZE as an integer, 12 without it; throws EConvertError when the
// value is not a number.
int ParseFontSize(std::string_view styleText);
// FONT-FAMILY with its case kept, "Times New Roma" without it.
std::string ParseFontFamily(std::string_view styleText);

// "#" or "$" and hexadecimal digits (a colour number, red in the lowest
// byte), or three numbers red, green, blue between "(" and ")"; anything
// else 0. Throws EConvertError for a number that cannot be read.
TColor ParseColorValue(std::string_view text);
// Whether the text is written in one of the forms ParseColorValue reads,
// rather than a word it gives 0 (black) for.
bool IsColorValue(std::string_view text);

// The width and height of `text` in the style's FONT-FAMILY and FONT-SIZE
// (points), "Times New Roma" 12 where they are not given. Throws
// EConvertError for a size that is not a number.
void MeasureStyledText(std::string_view text, std::string_view styleText, int& width, int& height);

#pragma once
// Text widths for line breaking, remembered per font. Layout measures every
// word of a page, and the same words (every Chinese character is one) come
// back again and again; asking the canvas once per word and font instead of
// once per occurrence makes layout several times faster. The remembered
// widths are the canvas's own answers, so nothing changes but the time.
#include <string_view>

class TCanvas;

// MeasureWideText of `text` on the canvas in its current font.
int MeasureWord(const TCanvas& canvas, std::string_view text);
// The height of "H" on the canvas in its current font.
int TextHeightOfH(const TCanvas& canvas);
// Draws a laid-out piece word by word, each word where the widths that
// MeasureWord gave its predecessors put it, so that the text lands exactly
// where layout placed it. (x, y) is the top-left corner of the text cell.
void DrawMeasuredText(TCanvas& canvas, std::string_view text, int x, int y);

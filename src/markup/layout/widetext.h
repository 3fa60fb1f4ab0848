#pragma once
// Measuring and drawing laid-out text that carries wide-character marks: a
// line feed, "&#", the character's code (decimal, or "$" and hexadecimal
// digits) and ";". Plain runs between the marks are GBK text.
#include <string_view>

class TCanvas;

// The width of the plain runs in the canvas's font plus, for each mark, the
// width of its character. A code that is not a number throws EConvertError.
// Long runs are measured in pieces of a bounded length.
int MeasureWideText(std::string_view text, const TCanvas& canvas);

// Draws the runs and marked characters left to right from (x, y), the top
// of the text cell, each advancing x by its width, and gives the x it
// reached. Drawing stops at the first piece that starts right of the
// canvas's clip (x then lies beyond it). Throws as above.
int DrawWideText(std::string_view text, TCanvas& canvas, int x, int y);

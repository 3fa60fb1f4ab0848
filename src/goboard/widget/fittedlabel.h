#pragma once
// A short board label (a coordinate letter or number) centred in a cell.
#include <string_view>

class TCanvas;

// Draws `text` centred in the cell of `width` × `height` pixels (each at
// most 20) whose top-left corner is (x, y), in black "Times New Roma" on a
// clear brush. The font size is the largest from 20 down at which "WW" fits
// in the cell less 4 pixels (at least 1); a size that already fits with less
// than 10 pixels to spare is kept.
void DrawFittedLabel(int width, int height, int x, TCanvas& canvas, std::string_view text, int y);

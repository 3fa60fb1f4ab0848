/*
 * Draws a label centred in a cell, first choosing a font size by measuring "WW" against the cell's
 * width.
 */
#include "goboard/widget/fittedlabel.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/font.h"

void DrawFittedLabel(int width, int height, int x, TCanvas& canvas, std::string_view text, int y) {
  width = std::min(width, 20);
  height = std::min(height, 20);
  TFont& font = canvas.Font();
  font.Name = kDefaultFaceName;
  font.Color = clBlack;
  int ww = canvas.TextWidth("WW");
  // For width 20 the size is refitted when "WW" is wider than 16 or at most 10 pixels wide;
  // otherwise the canvas's current size stays.
  if (ww > width - 4 || ww <= width - 10) {
    font.Size = 20;
    while (canvas.TextWidth("WW") > width - 4 && font.Size > 0) --font.Size;
    if (font.Size == 0) font.Size = 1;
  }
  canvas.Brush().Style = bsClear;
  TSize extent = canvas.TextExtent(text);
  // Centring uses the extent of the actual text, not of "WW".
  canvas.TextOut(x + (width - extent.cx) / 2, y + (height - extent.cy) / 2, text);
}

#pragma once
// Background pictures repeated over an area.
#include "base/geometry.h"

class TBitmap;
class TCanvas;

// Fills `rect` with copies of `tile` in rows from its top-left corner,
// clipped at the right and bottom; a tile without width or height draws
// nothing. The copies are put together on a scratch picture that starts
// black and is then drawn in one piece, so transparent parts of the tile
// show black.
void TileBitmap(TCanvas& canvas, const TRect& rect, const TBitmap& tile);

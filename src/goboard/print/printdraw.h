#pragma once
// Drawing of a printed record on a printer's canvas: texts and marks, the
// numbered diagram and the notes under it.
#include <string_view>

#include "base/colors.h"
#include "goboard/print/printboard.h"

class PrintCanvas;

// Where the diagram (or the notes) go, in printer pixels.
struct TDiagramSettings {
  int Side;  // the diagram's side; the notes are as wide
  int Left;
  int Top;
  TColor Background = clWhite;
};

// Text alignments of DrawPrintText: centred on x, ending at x; any other
// value starts the text at x.
enum : int { PrintAlignLeft = 0, PrintAlignRight = 4, PrintAlignCentre = 5 };

// Draws `text` (GBK) with a clear brush at font size `size`, vertically
// centred on y. A number is drawn in "Times New Roman"; a colour other
// than black is drawn bold. The canvas's font name, size and style come
// back afterwards.
void DrawPrintText(int x, int y, TColor colour, int alignment, int size, std::string_view text, PrintCanvas& canvas);

// The marks of stones set up without a number, given out in this order.
enum : int { PrintMarkTriangle = 0, PrintMarkSquare = 1, PrintMarkCircle = 2, PrintMarkPlus = 3, PrintMarkCross = 4 };

// A mark centred on (x, y) for a stone `size` pixels wide, outlined in
// black, in `colour`; other kinds draw nothing. The canvas's pen and brush
// come back afterwards.
void DrawPrintMark(int x, int y, int size, int kind, PrintCanvas& canvas, TColor colour);

// The grid, the star points and the stones with their numbers; fits the
// board's NumberFontSize to the stones.
void DrawDiagram(TPrintBoard& board, PrintCanvas& canvas, const TDiagramSettings& settings);

// The notes, in lines as wide as the diagram (`diagram`), from `top`
// down: each note the moves played on one earlier number ("4,=1;": stone
// 4, "=", stone 1), or the passes ("PASS" in place of the earlier stone).
// An earlier stone that was set up without a number carries a mark, drawn
// on its diagram stone too. A note too long for one line goes on in
// pieces on the next lines, each ending with its earlier stone; notes
// that would reach below `bottom` are drawn with smaller stones.
void DrawNotes(const TPrintBoard& board, PrintCanvas& canvas, const TDiagramSettings& diagram, int top, int bottom);

#pragma once
// The settings of a flow that holds a page's text: its line list, the canvas
// it measures on, the width with margins of a thirtieth on each side, the
// line spacing and the base font.
class TCanvas;
class TLinePropertyList;
class TSimpleCellItem;

void SetUpPageFlow(TSimpleCellItem& flow, TLinePropertyList& lines, TCanvas& canvas, int width);

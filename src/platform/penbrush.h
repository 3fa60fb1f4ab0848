#pragma once
// The drawing tools of a canvas.
#include "base/colors.h"

enum TPenStyle { psSolid, psClear };
// pmXor combines the pen's colour with the pixels by exclusive or, so that
// drawing the same figure twice restores them.
enum TPenMode { pmCopy, pmXor };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
};

// Ordinals as scripts give them. Hatches are drawn in the brush colour and
// leave the pixels between their lines as they were.
enum TBrushStyle {
  bsSolid = 0,
  bsClear = 1,
  bsHorizontal = 2,
  bsVertical = 3,
  bsFDiagonal = 4,
  bsBDiagonal = 5,
  bsCross = 6,
  bsDiagCross = 7
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// How Draw, StretchDraw and CopyRect put a picture's pixels on the canvas:
// copied, or combined with the pixels by exclusive or.
enum TCopyMode { cmSrcCopy, cmSrcInvert };

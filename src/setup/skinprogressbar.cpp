/*
 * A self-painted bar that clamps its position to 0..100 and repaints only when the clamped value
 * changes.
 */
#include "setup/skinprogressbar.h"

#include <algorithm>

#include "base/setifchanged.h"
#include "platform/canvas.h"
#include "setup/skinnames.h"

TSkinProgressBar::TSkinProgressBar() { SetColor(clWhite); }

void TSkinProgressBar::SetPosition(int Position) {
  Position = std::clamp(Position, 0, 100);
  if (!SetIfChanged(position_, Position)) return;
  Invalidate();
}

void TSkinProgressBar::Paint() {
  TCanvas& canvas = Canvas();
  const int width = ClientWidth();
  const int height = ClientHeight();
  canvas.Pen().Color = skin::Ink;
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = clWhite;
  canvas.Rectangle(0, 0, width, height);
  const int inner = std::max(width - 4, 0);
  canvas.Brush().Color = skin::Accent;
  // The fill spans the width inside the 2-pixel inset, times position_/100: a 104-pixel-wide bar
  // at 50 fills from 2 to 52.
  canvas.FillRect(Rect(2, 2, 2 + inner * position_ / 100, height - 2));
}

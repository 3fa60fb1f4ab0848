// THTMLTable: painting tables: a table paints its rows, a row its cells, and a cell its
// border, background colour, gradient filling and tiled picture before its
// flow. A table draws nothing of its own.
#include <algorithm>
#include <optional>

#include "base/sysutils.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"
#include "markup/paint/gradients.h"
#include "markup/paint/tiling.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// A colour the cell's attributes name; one that cannot be read counts as
// not given, so that a bad page paints what it can.
std::optional<TColor> cellColour(const std::string& text) {
  if (text.empty()) return std::nullopt;
  try {
    return StringToColor(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// The gradient filling of a cell: FillGradientBitmap on a picture of the
// area's size, drawn at its top-left corner. Only the part the canvas shows
// is made, so that a cell far larger than the page needs no picture as
// large as itself; the stops still lie where the whole area puts them.
void fillGradient(TCanvas& canvas, const std::string& filterText, const TRect& area) {
  TRect clip = canvas.ClipRect();
  TRect visible = Rect(std::max(area.Left, clip.Left), std::max(area.Top, clip.Top), std::min(area.Right, clip.Right),
                       std::min(area.Bottom, clip.Bottom));
  if (visible.IsEmpty()) return;
  TBitmap filling(visible.Width(), visible.Height());
  try {
    FillGradientRect(
        filterText, filling.Canvas(),
        Rect(area.Left - visible.Left, area.Top - visible.Top, area.Right - visible.Left, area.Bottom - visible.Top));
    canvas.Draw(visible.Left, visible.Top, filling);
  } catch (const EConvertError&) {
    // A filling that cannot be read is left out.
  }
}

}  // namespace

void THTMLTable::Paint(const TPaintArea& area, TCanvas& canvas) {
  for (const auto& row : rows_) row->Paint(area, canvas);
}

void TTableRow::Paint(const TPaintArea& area, TCanvas& canvas) {
  for (const auto& cell : cells_) cell->Paint(area, canvas);
}

void TTableCell::Paint(const TPaintArea& area, TCanvas& canvas) {
  const int x = Left(), top = top_ - area.ScrollTop, w = Width(), h = Height;
  std::optional<TColor> background = cellColour(BgColor);
  if (Border != 0) {
    canvas.Brush().Style = background ? bsSolid : bsClear;
    if (background) canvas.Brush().Color = *background;
    canvas.Pen().Color = cellColour(BorderColor).value_or(clBtnFace);
    canvas.Rectangle(x, top, x + w + 1, top + h);
    canvas.Brush().Style = bsClear;
  } else if (background) {
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = *background;
    canvas.Pen().Color = *background;
    canvas.Rectangle(x, top, x + w, top + h);
    canvas.Brush().Style = bsClear;
  }

  const int inset = Border != 0 ? 1 : 0;
  // Cells too small for a filling inside their border get none.
  if (!Filter.empty() && w > 2 && h > 2)
    fillGradient(canvas, Filter, Rect(x + inset, top + inset, x + inset + w - 2, top + inset + h - 2));
  if (!Background.empty() && Events.OnImageRequest) {
    TBitmap tile;
    Events.OnImageRequest(tile, Background);
    if (!tile.Empty()) TileBitmap(canvas, Rect(x + inset, top + inset, x + w, top + h), tile);
  }
  // The cell's flow paints across the cell's own width.
  flow_.Paint({x, w, area.Top, area.Height, area.ScrollTop}, canvas);
}

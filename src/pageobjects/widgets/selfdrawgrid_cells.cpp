// TSelfDrawGrid: painting the cells, pictures, and the mouse, wheel and
// keys.
#include <algorithm>

#include "pageobjects/widgets/gridcelltext.h"
#include "pageobjects/widgets/selfdrawgrid.h"
#include "platform/canvas.h"
#include "platform/controls/keycodes.h"
#include "platform/cursor.h"

namespace {

// Where a cell's text starts from its left edge.
constexpr int kTextLeft = 3;
// One turn of the wheel.
constexpr int kWheelNotch = 120;

}  // namespace

void TSelfDrawGrid::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush() = TBrush{Color(), bsSolid};
  canvas.FillRect({0, 0, ClientWidth(), ClientHeight()});
  int y = 0;
  auto paintRow = [&](int row) {
    const std::string text = RowText(row);
    std::string_view cells = text;
    for (int col = 0, x = 0; col < ColCount() && x < ClientWidth(); x += ColWidth(col++))
      DrawCell(CutCell(cells), row, {x, y, x + ColWidth(col), y + RowHeight(row)});
    y += RowHeight(row);
  };
  for (int row = 0; row < fixedRows_; ++row) paintRow(row);
  for (int row = topRow_; row < RowCount() && y < ClientHeight(); ++row) paintRow(row);
}

// The cell is drawn on a bitmap of its part inside the client area, so
// that nothing spills over its neighbours and a cell far wider or taller
// than the grid costs no more than the grid itself.
void TSelfDrawGrid::DrawCell(const std::string& cellText, int row, const TRect& rect) {
  const TRect shown{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, ClientWidth()),
                    std::min(rect.Bottom, ClientHeight())};
  if (shown.Width() <= 0 || shown.Height() <= 0) return;
  cell_.SetSize(shown.Width(), shown.Height());
  // Cell coordinates on the bitmap.
  const int dx = rect.Left - shown.Left, dy = rect.Top - shown.Top;
  const int w = rect.Width(), h = rect.Height();
  TCanvas& canvas = cell_.Canvas();
  canvas.SetFontProvider(Canvas().GetFontProvider());
  canvas.Font() = Font();
  const TColor background = row == row_ && row >= fixedRows_ ? selectionColor_ : row % 2 ? oddColor_ : evenColor_;
  canvas.Brush() = TBrush{background, bsSolid};
  canvas.FillRect({0, 0, shown.Width(), shown.Height()});
  if (!cellText.empty()) {
    const std::string display = CellDisplayText(cellText);
    if (display.starts_with(kPicturePrefix)) {
      if (const TBitmap* picture = Picture(display.substr(kPicturePrefix.size())))
        canvas.Draw(dx + (w - picture->Width()) / 2 + 1, dy + (h - picture->Height()) / 2 + 1, *picture);
    } else {
      canvas.Brush().Style = bsClear;
      canvas.TextOut(dx + kTextLeft, dy + (h - canvas.TextHeight(display)) / 2 + 1, display);
    }
  }
  Canvas().Draw(shown.Left, shown.Top, cell_);
}

// Asked once for each name; kept whether or not the owner filled it.
const TBitmap* TSelfDrawGrid::Picture(const std::string& name) {
  if (!OnGetImage) return nullptr;
  for (const auto& [cached, picture] : pictures_)
    if (cached == name) return picture.get();
  auto picture = std::make_unique<TBitmap>();
  auto ask = OnGetImage;
  ask(*picture, name);
  pictures_.emplace_back(name, std::move(picture));
  return pictures_.back().second.get();
}

bool TSelfDrawGrid::MouseToCell(int X, int Y, int& col, int& row) const {
  if (X < 0 || Y < 0) return false;
  col = -1;
  for (int c = 0, x = 0; c < ColCount(); x += ColWidth(c++)) {
    if (X < x + ColWidth(c)) {
      col = c;
      break;
    }
  }
  if (col < 0) return false;
  int y = 0;
  auto hit = [&](int r) {
    if (Y >= y && Y < y + RowHeight(r)) row = r;
    y += RowHeight(r);
    return Y < y;
  };
  for (int r = 0; r < fixedRows_; ++r)
    if (hit(r)) return true;
  for (int r = topRow_; r < RowCount() && y < ClientHeight(); ++r)
    if (hit(r)) return true;
  return false;
}

void TSelfDrawGrid::MouseMove(TShiftState Shift, int X, int Y) {
  int col = 0, row = 0;
  std::string cell;
  if (MouseToCell(X, Y, col, row)) {
    // Over the header row without header items, nothing changes.
    if (row < fixedRows_ && headerString_.empty()) return TCustomControl::MouseMove(Shift, X, Y);
    cell = CellItem(RowText(row), col);
  }
  link_ = CellLink(cell);
  SetCursor(link_.empty() ? crDefault : crHandPoint);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TSelfDrawGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  SetFocus();
  int col = 0, row = 0;
  if (Button == mbLeft && MouseToCell(X, Y, col, row) && row >= fixedRows_) SelectRow(row);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TSelfDrawGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (link_.empty() || !OnSendOut) return;
  std::string text = link_;
  auto send = OnSendOut;
  send(text);
}

bool TSelfDrawGrid::DoMouseWheel(TShiftState, int WheelDelta, TPoint) {
  try {
    const int notches = WheelDelta / kWheelNotch;
    SelectRow(row_ - (notches != 0 ? notches : (WheelDelta > 0) - (WheelDelta < 0)));
  } catch (...) {
  }
  return true;
}

// The arrows move the selection by a row, the page keys by what is in
// view, Home and End to the first and last row.
void TSelfDrawGrid::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  const int page = VisibleRows(topRow_);
  switch (Key) {
    case VK_UP: SelectRow(row_ - 1); break;
    case VK_DOWN: SelectRow(row_ + 1); break;
    case VK_PRIOR: SelectRow(row_ - page); break;
    case VK_NEXT: SelectRow(row_ + page); break;
    case VK_HOME: SelectRow(fixedRows_); break;
    case VK_END: SelectRow(RowCount() - 1); break;
    default: return TCustomControl::KeyDown(Key, Shift);
  }
  Key = 0;
  TCustomControl::KeyDown(Key, Shift);
}

// THTMLTable: mouse routing in tables: down to the cell under the point and into its
// flow.
#include "markup/layout/htmltable.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"

namespace {

// The first part whose rectangle holds the point, or nullptr.
template <typename Parts>
auto partAt(const Parts& parts, int X, int Y) -> decltype(parts.front().get()) {
  // Parts are tried in container order, so where rectangles overlap the earlier part wins.
  for (const auto& part : parts)
    if (part->Holds(X, Y)) return part.get();
  return nullptr;
}

}  // namespace

bool THTMLTable::Holds(int X, int Y) const { return BoxHolds(Left, Top, Width, Height, X, Y); }
bool TTableRow::Holds(int X, int Y) const { return BoxHolds(Left, Top, Width, Height, X, Y); }
// A cell measures its box through Left(), Width() and its top_ field, while tables and rows use
// plain fields.
bool TTableCell::Holds(int X, int Y) const { return BoxHolds(Left(), top_, Width(), Height, X, Y); }

// The point counts only if it lies in the table, then in a row, then in a cell of that row, and
// finally inside that cell's flow.
bool THTMLTable::FlowHolds(int X, int Y) const {
  if (!Holds(X, Y)) return false;
  const TTableRow* row = partAt(rows_, X, Y);
  const TTableCell* cell = row ? partAt(row->Cells(), X, Y) : nullptr;
  return cell && cell->Flow().Holds(X, Y);
}

void THTMLTable::MouseMove(TShiftState Shift, int X, int Y) {
  // The table tests its own box before searching its rows. A row's handlers trust that test and
  // search only their cells.
  if (!Holds(X, Y)) return;
  if (TTableRow* row = partAt(rows_, X, Y)) row->MouseMove(Shift, X, Y);
}

void THTMLTable::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Holds(X, Y)) return;
  if (TTableRow* row = partAt(rows_, X, Y)) row->MouseUp(Button, Shift, X, Y);
}

void THTMLTable::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Holds(X, Y)) return;
  if (TTableRow* row = partAt(rows_, X, Y)) row->MouseDown(Button, Shift, X, Y);
}

// At most one cell of a row receives each event: the first one holding the point.
void TTableRow::MouseMove(TShiftState Shift, int X, int Y) {
  if (TTableCell* cell = partAt(cells_, X, Y)) cell->MouseMove(Shift, X, Y);
}

void TTableRow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (TTableCell* cell = partAt(cells_, X, Y)) cell->MouseUp(Button, Shift, X, Y);
}

void TTableRow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (TTableCell* cell = partAt(cells_, X, Y)) cell->MouseDown(Button, Shift, X, Y);
}

void TTableCell::MouseMove(TShiftState Shift, int X, int Y) {
  // A cell re-tests its own box, so even a direct call forwards only points inside it to its flow.
  if (Holds(X, Y)) flow_.MouseMove(Shift, X, Y);
}

void TTableCell::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Holds(X, Y)) flow_.MouseUp(Button, Shift, X, Y);
}

void TTableCell::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Holds(X, Y)) flow_.MouseDown(Button, Shift, X, Y);
}

/*
 * Keeps the grid's row and column geometry, its record store and its scrolling state consistent as
 * the owner and scripts change them. Row heights live in rowHeights_, and its size is the row
 * count; row 0 holds the header row's height even while fixedRows_ is 0. Geometry setters call
 * UpdateScrollBar so the vertical bar matches topRow_, then Changed to repaint. The record verbs
 * pass on to records_, and the row count grows or shrinks to follow the records. Every path that
 * moves topRow_ or row_ keeps them between the header and the last row.
 */
#include "pageobjects/widgets/selfdrawgrid.h"

#include <algorithm>

#include "base/limits/pagelimits.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "viewer/objects/objectsettings.h"

TSelfDrawGrid::TSelfDrawGrid()
    : colWidths_(kDefaultColCount, kDefaultColWidth), rowHeights_(kDefaultRowCount, kDefaultRowHeight) {
  SetColor(clWhite);
  SetScrollBars(ssVertical);
  UpdateScrollBar();
}

TSelfDrawGrid::~TSelfDrawGrid() = default;

void TSelfDrawGrid::Changed() { Invalidate(); }

void TSelfDrawGrid::SetOddColor(TColor Color) {
  oddColor_ = Color;
  Changed();
}

void TSelfDrawGrid::SetEvenColor(TColor Color) {
  evenColor_ = Color;
  Changed();
}

void TSelfDrawGrid::SetSelectionColor(TColor Color) {
  selectionColor_ = Color;
  Changed();
}

void TSelfDrawGrid::SetWidthString(const std::string& WidthString) {
  const std::vector<int> widths = objectsettings::ReadColumnWidths(WidthString);
  // Columns only grow here. Widths the list does not name keep their value, so a shorter string
  // leaves the trailing columns as they were.
  if (widths.size() > colWidths_.size()) colWidths_.resize(widths.size());
  std::copy(widths.begin(), widths.end(), colWidths_.begin());
  Changed();
}

void TSelfDrawGrid::SetHeaderHeight(int Height) {
  // Row 0 keeps the header height even while the header is hidden; a negative height counts as 0.
  rowHeights_.front() = std::max(Height, 0);
  UpdateScrollBar();
  Changed();
}

void TSelfDrawGrid::SetHeaderString(const std::string& HeaderString) {
  headerString_ = HeaderString;
  Changed();
}

void TSelfDrawGrid::SetCellHeight(int Height) {
  cellHeight_ = Height;
  // Row 0 is left to SetHeaderHeight. The stored value keeps its sign, so -1 still means not set.
  std::fill(rowHeights_.begin() + 1, rowHeights_.end(), std::max(Height, 0));
  UpdateScrollBar();
}

void TSelfDrawGrid::SetShouldRows(int Rows) {
  Rows = std::min(Rows, limits::kGridRows);
  if (!SetIfChanged(shouldRows_, Rows)) return;
  // Rows only grow here. New rows come with the default height, so the cell height is laid over
  // them again.
  if (RowCount() < Rows) SetRowCount(Rows);
  if (cellHeight_ != -1) SetCellHeight(cellHeight_);
  Changed();
}

void TSelfDrawGrid::SetShowHeader(bool Show) {
  fixedRows_ = Show ? 1 : 0;
  if (RowCount() <= fixedRows_) SetRowCount(fixedRows_ + 1);
  // Neither the selection nor the first shown row may sit on the header.
  row_ = std::max(row_, fixedRows_);
  topRow_ = std::max(topRow_, fixedRows_);
  UpdateScrollBar();
  Changed();
}

void TSelfDrawGrid::SetRowCount(int rows) {
  // At least one data row always stays below the header. row_ is only pulled down, but topRow_ is
  // clamped from both sides.
  rowHeights_.resize(static_cast<std::size_t>(std::max(rows, fixedRows_ + 1)), kDefaultRowHeight);
  row_ = std::min(row_, RowCount() - 1);
  topRow_ = std::clamp(topRow_, fixedRows_, LastTopRow());
  UpdateScrollBar();
  Changed();
}

void TSelfDrawGrid::AddData(const std::string& record, bool repaint) {
  records_.AddRecord(record);
  // When the records fill every data row, one more row is added, so a spare row stays below them.
  // With a header and 5 rows there are 4 data rows; the 4th record makes it 6 rows.
  if (records_.Count() >= RowCount() - fixedRows_) {
    SetRowCount(RowCount() + 1);
    // The new row got the default height from SetRowCount.
    if (cellHeight_ != -1) rowHeights_.back() = std::max(cellHeight_, 0);
    UpdateScrollBar();
  }
  if (repaint) Changed();
}

bool TSelfDrawGrid::DeleteNode(const std::string& attribute, const std::string& value) {
  const bool deleted = records_.DeleteByValue(attribute, value);
  // One row goes with a deleted record, but never below ShouldRows nor below the floor SetRowCount
  // keeps.
  if (deleted) SetRowCount(std::max(RowCount() - 1, shouldRows_));
  Changed();
  return deleted;
}

void TSelfDrawGrid::ChangeNodeByAttName(const std::string& attribute, const std::string& value,
                                        const std::string& field, const std::string& newValue) {
  if (records_.ChangeByValue(attribute, value, field, newValue)) Changed();
}

void TSelfDrawGrid::ListComplete() { Changed(); }

void TSelfDrawGrid::SetKeyValue(const std::string& attribute, const std::string& value) {
  records_.SetKeyValue(attribute, value);
}

void TSelfDrawGrid::SetFormatString(const std::string& rowTemplate) { records_.SetTemplate(rowTemplate); }

void TSelfDrawGrid::SetSortName(const std::string& attribute) { records_.SetSortName(attribute); }

void TSelfDrawGrid::SetOnlyField(const std::string& attribute) { records_.SetUniqueName(attribute); }

std::string TSelfDrawGrid::RowText(int row) const {
  if (row < fixedRows_) return headerString_;
  const int data = row - fixedRows_;
  const int pinned = records_.PinnedIndex();
  if (pinned < 0) return records_.RowText(data);
  if (data == 0) return records_.PinnedText();
  // With a pinned record, data row 0 shows it and the other rows skip it. With the record at index
  // 2 pinned, data rows 1, 2, 3 and 4 show records 0, 1, 3 and 4.
  return records_.RowText(data - 1 < pinned ? data - 1 : data);
}

int TSelfDrawGrid::VisibleRows(int top) const {
  int room = ClientHeight();
  for (int row = 0; row < fixedRows_; ++row) room -= RowHeight(row);
  int rows = 0;
  // Only whole rows count. With a 100-pixel client, a 24-pixel header and 24-pixel rows, the 76
  // pixels left hold 3 rows.
  for (int row = top; row < RowCount() && room >= RowHeight(row); ++row, ++rows) room -= RowHeight(row);
  return std::max(rows, 1);
}

int TSelfDrawGrid::LastTopRow() const {
  int room = ClientHeight();
  for (int row = 0; row < fixedRows_; ++row) room -= RowHeight(row);
  int top = RowCount();
  while (top > fixedRows_ && room >= RowHeight(top - 1)) room -= RowHeight(--top);
  return std::clamp(top, fixedRows_, std::max(RowCount() - 1, fixedRows_));
}

void TSelfDrawGrid::SetTopRow(int top) {
  top = std::clamp(top, fixedRows_, LastTopRow());
  if (!SetIfChanged(topRow_, top)) return;
  // The selection stays in view.
  const int bottom = topRow_ + VisibleRows(topRow_) - 1;
  row_ = std::clamp(row_, topRow_, bottom);
  UpdateScrollBar();
  Changed();
}

void TSelfDrawGrid::SelectRow(int row) {
  row_ = std::clamp(row, fixedRows_, RowCount() - 1);
  if (row_ < topRow_) topRow_ = row_;
  while (row_ > topRow_ + VisibleRows(topRow_) - 1) ++topRow_;
  UpdateScrollBar();
  Changed();
}

void TSelfDrawGrid::UpdateScrollBar() {
  const int rows = RowCount() - fixedRows_;
  // Scroll positions count data rows from 0, so the header is taken off the top row. The page is
  // the number of rows from LastTopRow to the end.
  SetScrollInfo(sbVertical, {0, std::max(rows - 1, 0), RowCount() - LastTopRow(), topRow_ - fixedRows_, true});
}

void TSelfDrawGrid::Resize() {
  // A new client height changes LastTopRow, so the top row is clamped again.
  topRow_ = std::clamp(topRow_, fixedRows_, LastTopRow());
  UpdateScrollBar();
  TCustomControl::Resize();
}

void TSelfDrawGrid::VScroll(TScrollCode Code, int Pos) {
  switch (Code) {
    case scLineUp: SetTopRow(topRow_ - 1); break;
    case scLineDown: SetTopRow(topRow_ + 1); break;
    case scPageUp: SetTopRow(topRow_ - VisibleRows(topRow_)); break;
    case scPageDown: SetTopRow(topRow_ + VisibleRows(topRow_)); break;
    case scTrack:
    // The bar's position counts data rows, so the header rows are added back.
    case scPosition: SetTopRow(fixedRows_ + Pos); break;
    case scTop: SetTopRow(fixedRows_); break;
    case scBottom: SetTopRow(LastTopRow()); break;
    case scEndScroll: break;
  }
  // Also runs when SetTopRow changed nothing, so a track past the end snaps back to the clamped
  // place.
  UpdateScrollBar();
}

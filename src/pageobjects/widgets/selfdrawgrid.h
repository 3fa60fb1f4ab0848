#pragma once
// The record grid: a read-only window control that lists records of
// name=value pairs, one record a row, each row's text made from its record
// by the row template and cut at ";" into cells. An optional header row
// shows the header items; one record can be pinned to the first data row.
// A cell written "HREF:[link]text" shows the text and sends the link to
// the owner when the mouse is released over it; a cell written
// "IMG:[name]" shows the picture of that name, asked of the owner once.
// The game-server client fills it through TRecordGrid, page scripts shape
// it through PageGrid.
//
// Rows are numbered from 0 (the header row when shown); records map to
// rows around the pinned record, which the data rows otherwise leave out.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/colors.h"
#include "base/events.h"
#include "base/limits/pagelimits.h"
#include "pageobjects/widgets/multidataarray.h"
#include "platform/bitmap.h"
#include "platform/controls/customcontrol.h"
#include "viewer/objects/pagegrid.h"

class TSelfDrawGrid : public TCustomControl, public PageGrid {
public:
  static constexpr int kDefaultColCount = 5;
  static constexpr int kDefaultRowCount = 5;
  static constexpr int kDefaultColWidth = 64;
  static constexpr int kDefaultRowHeight = 24;

  TSelfDrawGrid();
  ~TSelfDrawGrid() override;

  TColor OddColor() const { return oddColor_; }
  void SetOddColor(TColor Color);
  TColor EvenColor() const { return evenColor_; }
  void SetEvenColor(TColor Color);
  TColor SelectionColor() const { return selectionColor_; }
  void SetSelectionColor(TColor Color);
  // ";"-separated column widths from column 0; columns are added for
  // items that have none; the first empty item ends the list. An item
  // that is no whole number throws EConvertError.
  void SetWidthString(const std::string& WidthString);
  void SetHeaderHeight(int Height);
  const std::string& HeaderString() const { return headerString_; }
  void SetHeaderString(const std::string& HeaderString);
  // The height of rows 1 onward; -1 while not set. Heights below 0 count
  // as 0.
  int CellHeight() const { return cellHeight_; }
  void SetCellHeight(int Height);
  // The grid keeps at least this many rows (at most limits::kGridRows).
  int ShouldRows() const { return shouldRows_; }
  void SetShouldRows(int Rows);
  bool ShowHeader() const { return fixedRows_ == 1; }
  void SetShowHeader(bool Show);

  // The owner fills a bitmap for a picture name.
  TGetImage OnGetImage;
  // Clicked links.
  TSendOut OnSendOut;

  // The verbs of scripts and of the game-server client.
  void AddData(const std::string& record, bool repaint) override;
  bool DeleteNode(const std::string& attribute, const std::string& value) override;
  void ChangeNodeByAttName(const std::string& attribute, const std::string& value, const std::string& field,
                           const std::string& newValue) override;
  void ListComplete() override;
  void SetKeyValue(const std::string& attribute, const std::string& value) override;
  void SetFormatString(const std::string& rowTemplate) override;
  void SetSortName(const std::string& attribute) override;
  void SetOnlyField(const std::string& attribute) override;
  const TMultiDataArray& Records() const { return records_; }

  int RowCount() const { return static_cast<int>(rowHeights_.size()); }
  // Never fewer than the header row and one more; new rows get the
  // default height.
  void SetRowCount(int rows);
  int ColCount() const { return static_cast<int>(colWidths_.size()); }
  int RowHeight(int row) const { return rowHeights_.at(static_cast<std::size_t>(row)); }
  int ColWidth(int col) const { return colWidths_.at(static_cast<std::size_t>(col)); }
  // The first data row in view, and the selected row.
  int TopRow() const { return topRow_; }
  int Row() const { return row_; }
  // The row's text by the mapping of rows to records; the header items for
  // the header row.
  std::string RowText(int row) const;
  // The cell at a point of the client area; false outside every cell.
  bool MouseToCell(int X, int Y, int& col, int& row) const;
  // The link under the mouse, sent when it is released.
  const std::string& Link() const { return link_; }

protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void VScroll(TScrollCode Code, int Pos) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void Resize() override;

private:
  // Rows that fit below the header from `top`, at least one.
  int VisibleRows(int top) const;
  int LastTopRow() const;
  void SetTopRow(int top);
  // The selected row moves into view (the view follows it).
  void SelectRow(int row);
  void UpdateScrollBar();
  void Changed();
  // Draws a cell of `row` with its text, cut from the row's text.
  void DrawCell(const std::string& cellText, int row, const TRect& rect);
  const TBitmap* Picture(const std::string& name);

  TColor oddColor_ = clWhite;
  TColor evenColor_ = clWhite;
  TColor selectionColor_ = clBlue;
  std::string headerString_;
  int cellHeight_ = -1;
  int shouldRows_ = 0;
  int fixedRows_ = 0;
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  int topRow_ = 0;
  int row_ = 0;
  TMultiDataArray records_;
  std::string link_;
  // Pictures by name, as the owner filled them.
  std::vector<std::pair<std::string, std::unique_ptr<TBitmap>>> pictures_;
  // One cell at a time is drawn here, so that it stays inside its cell.
  TBitmap cell_;
};

#pragma once
// A TABLE element of a page: a list of rows, each a list of cells, and every
// cell a flow of its own. Columns have the fixed widths of the cells' WIDTH
// attributes; a row is as high as its tallest cell.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/colors.h"
#include "markup/layout/heldbytes.h"
#include "markup/layout/tablefont.h"
#include "markup/markupevents.h"
#include "platform/paintedbox.h"

class TCanvas;
class TTableRow;

class THTMLTable : public TPaintedBox {
public:
  THTMLTable();
  ~THTMLTable();
  THTMLTable(const THTMLTable&) = delete;
  THTMLTable& operator=(const THTMLTable&) = delete;

  // The flow's events, without OnObjectPlaced.
  TMarkupEvents Events;
  TCanvas* Canvas = nullptr;
  int Border = 0;
  int Left = 0;
  int Top = 0;
  int MarginLeft = 0;
  int MarginRight = 0;
  int Width = 0;
  int Height = 0;      // set by ParseRows
  int TextIndent = 0;  // the cells' indent
  int LineHeight = 0;
  std::string WidthText;  // WIDTH and ALIGN as written
  std::string AlignText;
  TTableFont Font;
  TColor BackColor = clWhite;
  std::string Hint;  // the HINT text where the table began
  // Tables around the flow that holds this one.
  int NestingLevel = 0;

  // Builds the rows from the table's content and sets the height. A
  // number that cannot be read is mended and told through OnMarkupProblem.
  void ParseRows(std::string_view content);
  const std::vector<std::unique_ptr<TTableRow>>& Rows() const { return rows_; }

  // Paints the cells: borders, backgrounds, gradient fillings and tiled
  // pictures, then their flows.
  void Paint(const TPaintArea& area, TCanvas& canvas) override;
  // Whether the point lies in the rectangle, edges included.
  bool Holds(int X, int Y) const override;
  // Whether the point lies in the flow of the cell under it, which then
  // takes a mouse move.
  bool FlowHolds(int X, int Y) const;
  // Mouse events go to the first row, cell and flow whose rectangle holds
  // the point.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  // The rows' bytes, in the owner's budget.
  THeldBytes held_;
  std::vector<std::unique_ptr<TTableRow>> rows_;
};

#pragma once
// One row of a table: its cells side by side from the row's left edge.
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
class TTableCell;

class TTableRow : public TPaintedBox {
public:
  TTableRow();
  ~TTableRow();
  TTableRow(const TTableRow&) = delete;
  TTableRow& operator=(const TTableRow&) = delete;

  TMarkupEvents Events;
  TCanvas* Canvas = nullptr;
  int Border = 0;
  std::string BgColor;  // colour text, "#" already read as "$"
  int Left = 0;
  int Top = 0;
  int MarginLeft = 0;
  int Width = 0;
  int Height = 0;  // of the tallest cell
  int TextIndent = 0;
  int LineHeight = 0;
  int MarginTop = 0;
  int MarginBottom = 0;
  TTableFont Font;
  TColor BackColor = clWhite;
  std::string Hint;
  int NestingLevel = 0;

  // Builds the cells from the row's content; every cell then gets the
  // height of the tallest.
  void ParseCells(std::string_view content);
  const std::vector<std::unique_ptr<TTableCell>>& Cells() const { return cells_; }

  // Paints the cells: borders, backgrounds, gradient fillings and tiled
  // pictures, then their flows.
  void Paint(const TPaintArea& area, TCanvas& canvas) override;
  // Whether the point lies in the rectangle, edges included.
  bool Holds(int X, int Y) const override;
  // Mouse events go to the first cell whose rectangle holds the point.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  // The cells' bytes, in the owner's budget.
  THeldBytes held_;
  std::vector<std::unique_ptr<TTableCell>> cells_;
};

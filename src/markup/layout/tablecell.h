#pragma once
// One cell of a table row, holding a flow of its own that is parsed, laid
// out and painted with the full mark-up language inside the cell's
// rectangle. Each cell numbers its lines from 1 in a line list of its own.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "base/colors.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/tablefont.h"
#include "markup/markupevents.h"
#include "platform/paintedbox.h"

class TCanvas;

class TTableCell : public TPaintedBox {
public:
  TTableCell();
  TTableCell(const TTableCell&) = delete;
  TTableCell& operator=(const TTableCell&) = delete;

  TMarkupEvents Events;
  int Border = 0;
  // Colour texts with "#" already read as "$"; empty when not given.
  std::string BgColor;
  std::string BorderColor;
  std::string Background;  // picture tiled over the cell
  std::string Filter;      // gradient filling the cell
  int Height = 0;
  int MarginTop = 0;
  int MarginBottom = 0;
  TTableFont Font;
  TColor BackColor = clWhite;
  std::string Hint;

  // These also set the flow's values.
  int Left() const { return flow_.Left; }
  void SetLeft(int value) { flow_.Left = value; }
  int Top() const { return top_; }
  void SetTop(int value) { top_ = flow_.Top = value; }
  int MarginLeft() const { return flow_.MarginLeft; }
  // The cell's padding: its text keeps as much room from the right border
  // as from the left, so that lines broken at the cell's width do not
  // touch its border.
  void SetMarginLeft(int value) {
    flow_.MarginLeft = value;
    flow_.MarginRight = std::max(value, 0);
  }
  int MarginRight() const { return flow_.MarginRight; }
  int Width() const { return flow_.Width; }
  void SetWidth(int value) { flow_.Width = value; }
  int TextIndent() const { return flow_.TextIndent; }
  void SetTextIndent(int value) { flow_.TextIndent = value; }
  int LineHeight() const { return flow_.LineHeight; }
  void SetLineHeight(int value) { flow_.LineHeight = value; }
  TCanvas* Canvas() const { return flow_.Canvas(); }
  void SetCanvas(TCanvas* canvas) { flow_.SetCanvas(canvas); }
  void SetNestingLevel(int level) { flow_.NestingLevel = level; }

  // Parses the content into the cell's flow below the top margin; the
  // cell's height becomes the flow's plus both margins.
  void SetContent(std::string_view content);
  const TSimpleCellItem& Flow() const { return flow_; }
  TSimpleCellItem& Flow() { return flow_; }
  const TLinePropertyList& LineList() const { return lineList_; }

  // Paints the cell: border, background, gradient filling and tiled
  // picture, then its flow.
  void Paint(const TPaintArea& area, TCanvas& canvas) override;
  // Whether the point lies in the rectangle, edges included.
  bool Holds(int X, int Y) const override;
  // Mouse events inside the cell go to its flow.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  int top_ = 0;
  TLinePropertyList lineList_;
  TSimpleCellItem flow_;
};

/*
 * Gives each cell's flow a private line list numbered from 1, whose used widths come from that
 * flow, then parses content with the cell's events, font, colours and hint.
 */
#include "markup/layout/tablecell.h"

TTableCell::TTableCell() {
  lineList_.OnGetLineWidth = [this](int& line) { line = flow_.UsedWidth(line); };
  flow_.LineList = &lineList_;
  flow_.FirstLine = 1;
}

void TTableCell::SetContent(std::string_view content) {
  static_cast<TMarkupEvents&>(flow_) = Events;
  flow_.OnObjectPlaced = nullptr;
  flow_.FontName = Font.FontName;
  flow_.FontSize = Font.FontSize;
  flow_.VertAlign = Font.VertAlign;
  flow_.FontColor = Font.FontColor;
  flow_.FontStyle = Font.FontStyle;
  flow_.BackColor = BackColor;
  flow_.Top = top_ + MarginTop;
  flow_.DefaultHint = Hint;
  flow_.ParseMarkup(content);
  // A flow 40 high with margins 2 and 3 makes the cell 45 high.
  Height = flow_.Height + MarginTop + MarginBottom;
}

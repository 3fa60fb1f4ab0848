/*
 * Sets up a page's text flow: the line list asks the flow for each line's used width, and the flow
 * gets its canvas, margins, spacing and base font.
 */
#include "markup/layout/pageflow.h"

#include "markup/layout/linepropertylist.h"
#include "markup/layout/simplecellitem.h"
#include "platform/font.h"

void SetUpPageFlow(TSimpleCellItem& flow, TLinePropertyList& lines, TCanvas& canvas, int width) {
  lines.OnGetLineWidth = [&flow](int& line) { line = flow.UsedWidth(line); };
  flow.LineList = &lines;
  flow.SetCanvas(&canvas);
  flow.Width = width;
  // Integer division, so a width of 600 gives margins of 20.
  flow.MarginLeft = flow.MarginRight = width / 30;
  flow.LineHeight = 5;
  flow.FirstLine = 1;
  flow.FontName = kDefaultFaceName;
  flow.FontSize = 12;
}

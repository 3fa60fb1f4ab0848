/*
 * Builds a table's rows from its content. ParseRows walks each TR tag, reads the row's colour and
 * margins from it, and cuts out the row's nested content. It then charges the row to the owner's
 * budget and makes a TTableRow under the previous one, which inherits the table's geometry, font
 * and events and parses its own cells. The table's height is taken from the last row's bottom once
 * every row is read.
 */
#include "markup/layout/htmltable.h"

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/layout/tablerow.h"
#include "markup/pagelengths.h"
#include "markup/parse/markupsource.h"

namespace {

constexpr auto npos = std::string_view::npos;

struct RowAttributes {
  std::string bgColor;
  int marginTop = 0;
  int marginBottom = 0;
  int marginLeft = 0;
};

// TR attributes, read from the upper-case text: a name, "=" and the next
// item up to a blank, quotation marks removed. A MARGIN-LEFT in percent
// counts as 0; a margin that cannot be read is 0, as when none is given.
RowAttributes readRowAttributes(std::string text, const markup::TValueMend& mend) {
  RowAttributes row;
  // Each pass takes the text before the next '=' as the name and erases it, then cuts the value;
  // the loop ends when no '=' is left, so trailing words without one are ignored.
  for (std::size_t eq = gbk::find(text, '='); eq != npos; eq = gbk::find(text, '=')) {
    std::string name = Trim(std::string_view(text).substr(0, eq));
    text.erase(0, eq + 1);
    std::string value;
    for (char c : CutItem(text, ' '))
      if (c != '"') value.push_back(c);
    // Each '#' in the colour becomes '$' before the row keeps it.
    if (name == "BGCOLOR") row.bgColor = gbk::replaceChar(value, '#', '$');
    else if (name == "MARGIN-TOP") row.marginTop = markup::ReadLength(name, value, 0, mend);
    else if (name == "MARGIN-BOTTOM") row.marginBottom = markup::ReadLength(name, value, 0, mend);
    else if (name == "MARGIN-LEFT")
      row.marginLeft = gbk::find(value, '%') == npos ? markup::ReadLength(name, value, 0, mend) : 0;
  }
  return row;
}

}  // namespace

THTMLTable::THTMLTable() = default;
THTMLTable::~THTMLTable() = default;

void THTMLTable::ParseRows(std::string_view content) {
  TMarkupSource source(content);
  // Position 0 is passed because the table's own OnMarkupProblem, set up by the parser, reports
  // every problem at the TABLE tag and ignores the position.
  const markup::TValueMend mend = [this](const std::string& what) {
    if (Events.OnMarkupProblem) Events.OnMarkupProblem(0, what);
  };
  // Reading stops at the first TR that has no '>' or whose nested content is empty; rows after it
  // are not read.
  while (source.SkipPast("<TR")) {
    std::optional<std::string_view> tag = source.CutBefore('>');
    if (!tag) break;
    RowAttributes attributes = readRowAttributes(gbk::upper(Trim(*tag)), mend);
    std::string rowContent = source.CutNested("tr");
    if (rowContent.empty()) break;

    // The budget is charged before the row exists: if OnHold throws, no row is made and nothing is
    // counted.
    held_.Take(Events.OnHold, sizeof(TTableRow));
    auto row = std::make_unique<TTableRow>();
    // Example: the first row has Top 100 and Height 30, so the second starts at 129, sharing the
    // first row's bottom line.
    row->Top = rows_.empty() ? Top : rows_.back()->Top + rows_.back()->Height - 1;  // rows share a border line
    row->Left = Left;
    row->Width = Width;
    row->Border = Border;
    row->Canvas = Canvas;
    row->TextIndent = TextIndent;
    row->LineHeight = LineHeight;
    row->Events = Events;
    row->Font = Font;
    row->BackColor = BackColor;
    row->Hint = Hint;
    row->NestingLevel = NestingLevel + 1;
    row->BgColor = attributes.bgColor;
    row->MarginLeft = attributes.marginLeft;
    row->MarginTop = attributes.marginTop;
    row->MarginBottom = attributes.marginBottom;
    row->ParseCells(rowContent);
    rows_.push_back(std::move(row));
  }
  // Example: Top 100, rows of height 30 and 20: the second row's Top is 129, so Height is 129 + 20
  // - 1 - 100 = 48. No rows gives 0.
  Height = rows_.empty() ? 0 : rows_.back()->Top + rows_.back()->Height - 1 - Top;
}

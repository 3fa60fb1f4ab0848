#include "markup/layout/tablerow.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "markup/layout/tablecell.h"
#include "markup/pagelengths.h"
#include "markup/parse/markupsource.h"
#include "markup/parse/tagattributes.h"

namespace {

constexpr auto npos = std::string_view::npos;

// A cell's attributes: each a name, "=" and a value in quotation marks, a
// ";" after the closing mark dropped. A value that does not begin with a
// quotation mark is not read: the attribute is passed over (told through
// `mend`) and reading goes on after the next blank, so that the attributes
// after it, WIDTH among them, still count and the cell keeps its content.
std::vector<TTagAttribute> readCellAttributes(std::string_view text, const markup::TValueMend& mend) {
  std::vector<TTagAttribute> attributes;
  for (std::size_t eq = gbk::find(text, '='); eq != npos; eq = gbk::find(text, '=')) {
    TTagAttribute a;
    a.Name = gbk::upper(Trim(text.substr(0, eq)));
    text = TrimView(text.substr(eq + 1));
    if (text.empty()) break;
    if (text[0] != '"') {
      mend("the cell's " + a.Name + " has no quotation marks around its value and is passed over");
      std::size_t blank = gbk::find(text, ' ');
      text = blank == npos ? std::string_view{} : text.substr(blank + 1);
      continue;
    }
    std::size_t close = gbk::find(text, '"', 1);
    a.Value = std::string(text.substr(1, close == npos ? npos : close - 1));
    attributes.push_back(std::move(a));
    if (close == npos) break;
    text = text.substr(close + 1);
    if (!text.empty() && text[0] == ';') text.remove_prefix(1);
  }
  return attributes;
}

std::string colourText(std::string_view value) {
  std::string text(value);
  if (std::size_t hash = gbk::find(text, '#'); hash != npos) text[hash] = '$';
  return text;
}

}  // namespace

TTableRow::TTableRow() = default;
TTableRow::~TTableRow() = default;

void TTableRow::ParseCells(std::string_view content) {
  TMarkupSource source(content);
  // A value that cannot be read is the attribute's default: no width, the
  // row's margins, the table's border.
  const markup::TValueMend mend = [this](const std::string& what) {
    if (Events.OnMarkupProblem) Events.OnMarkupProblem(0, what);
  };
  // The reader shows nothing of a cell it does not read or gives no room;
  // an author is told. A cell written <TD>, without attributes, is passed
  // over on the way to the next one read.
  int x = Left;
  for (;;) {
    const std::string_view rest = source.Rest();
    if (gbk::findNoCase(rest.substr(0, gbk::findNoCase(rest, "<TD ")), "<TD>") != npos)
      mend("a cell written <TD> without attributes is not read");
    if (!source.SkipPast("<TD ")) break;
    std::optional<std::string_view> tag = source.CutBefore('>');
    if (!tag) break;
    std::string attributeText = DecodeQuoteAndPercent(*tag);
    if (gbk::find(attributeText, '=') == npos) {
      mend("a cell without attributes ends its row: it and the cells after it are not shown");
      break;
    }

    held_.Take(Events.OnHold, sizeof(TTableCell));
    auto cell = std::make_unique<TTableCell>();
    std::string width, height, marginLeft;
    cell->BgColor = BgColor;
    cell->Border = Border;
    cell->MarginTop = MarginTop;
    cell->MarginBottom = MarginBottom;
    int cellMarginLeft = MarginLeft;
    for (const TTagAttribute& a : readCellAttributes(attributeText, mend)) {
      if (a.Name == "WIDTH") width = a.Value;
      else if (a.Name == "HEIGHT") height = a.Value;
      else if (a.Name == "BGCOLOR") cell->BgColor = colourText(a.Value);
      else if (a.Name == "BORDERCOLOR") cell->BorderColor = colourText(a.Value);
      else if (a.Name == "BACKGROUND") cell->Background = a.Value;
      else if (a.Name == "FILTER") cell->Filter = a.Value;
      else if (a.Name == "BORDER") cell->Border = markup::ReadLength(a.Name, a.Value, Border, mend);
      else if (a.Name == "MARGIN-TOP") cell->MarginTop = markup::ReadLength(a.Name, a.Value, MarginTop, mend);
      else if (a.Name == "MARGIN-BOTTOM") cell->MarginBottom = markup::ReadLength(a.Name, a.Value, MarginBottom, mend);
      else if (a.Name == "MARGIN-LEFT") marginLeft = a.Value;
    }
    std::string cellContent = source.CutNested("td");

    // A cell ends at the row's right edge at the latest; one that starts
    // beyond it gets a negative width and stays empty.
    int cellWidth =
        std::min(width.empty() ? 0 : markup::ReadLengthOrPercent("WIDTH", width, Width, 0, mend), Left + Width - x);
    if (!marginLeft.empty())
      cellMarginLeft = markup::ReadLengthOrPercent("MARGIN-LEFT", marginLeft, cellWidth, MarginLeft, mend);
    cell->SetLeft(x);
    cell->SetTop(Top);
    cell->SetWidth(cellWidth);
    cell->SetLineHeight(LineHeight);
    cell->SetTextIndent(TextIndent);
    cell->SetMarginLeft(cellMarginLeft);
    cell->SetCanvas(Canvas);
    cell->SetNestingLevel(NestingLevel);
    cell->Events = Events;
    cell->Font = Font;
    cell->BackColor = BackColor;
    cell->Hint = Hint;
    if (cellWidth > 0) cell->SetContent(cellContent);
    else if (!TrimView(cellContent).empty())
      mend(width.empty() ? "the cell has no WIDTH, so its content is not shown"
                         : "the cell has no room in its row, so its content is not shown");
    x += cellWidth;
    if (!height.empty()) cell->Height = std::max(cell->Height, markup::ReadLength("HEIGHT", height, 0, mend));
    cells_.push_back(std::move(cell));
  }
  Height = 0;
  for (const auto& cell : cells_) Height = std::max(Height, cell->Height);
  for (const auto& cell : cells_) cell->Height = Height;
}

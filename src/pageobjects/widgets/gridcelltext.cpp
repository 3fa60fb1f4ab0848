/*
 * Reads record-grid cells out of a ';'-separated row text and splits a cell into the text it shows
 * and the link it holds. Markers are searched with gbk::find.
 */
#include "pageobjects/widgets/gridcelltext.h"

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"

namespace {

constexpr std::string_view kLinkMarker = "HREF:";
constexpr std::string_view kPictureMarker = "IMG:[";

}  // namespace

std::string CellItem(std::string_view rowText, int col) {
  // Each pass drops one cell: column 2 of "a;b;c" skips "a" and "b" and returns "c".
  for (int i = 0; i < col; ++i) CutItem(rowText, ';');
  return CutCell(rowText);
}

std::string CutCell(std::string_view& rowText) { return Trim(CutItem(rowText, ';')); }

std::string CellDisplayText(std::string_view cell) {
  std::string text(cell);
  // The link marker goes from "HREF:" through its first ']': "Go HREF:[x]" shows "Go ".
  if (const std::size_t at = gbk::find(text, kLinkMarker); at != std::string::npos) {
    if (const std::size_t close = gbk::find(text, ']', at); close != std::string::npos) text.erase(at, close - at + 1);
  }
  if (const std::size_t at = gbk::find(text, kPictureMarker); at != std::string::npos) {
    const std::size_t name = at + kPictureMarker.size();
    // A picture marker replaces the whole cell text, not only the marker: "a IMG:[p] b" becomes
    // "IMG:p".
    if (const std::size_t close = gbk::find(text, ']', name); close != std::string::npos)
      text = std::string(kPicturePrefix) + text.substr(name, close - name);
  }
  return text;
}

std::string CellLink(std::string_view cell) {
  const std::size_t at = gbk::find(cell, kLinkMarker);
  if (at == std::string_view::npos) return {};
  const std::size_t open = gbk::find(cell, '[', at + kLinkMarker.size());
  if (open == std::string_view::npos) return {};
  const std::size_t close = gbk::find(cell, ']', open + 1);
  // Without a closing ']' the link runs to the end: "HREF:[abc" gives "abc".
  return std::string(
      cell.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

#pragma once
// The texts of record-grid cells: a row text is cut at ";" into cells; a
// cell may hold a link marker "HREF:[link]" and a picture marker
// "IMG:[name]".
#include <string>
#include <string_view>

// Cell `col` (from 0) of a row text, trimmed; empty past the last cell.
std::string CellItem(std::string_view rowText, int col);
// Cuts the first cell off a row text, trimmed: the cells one after another,
// for a row that is cut once rather than from its start for each cell.
std::string CutCell(std::string_view& rowText);
// What the cell shows: the link marker taken out; with a picture marker,
// "IMG:" and the picture's name. A marker without its closing "]" stays.
std::string CellDisplayText(std::string_view cell);
// The link of a cell: from the "[" after "HREF:" to the next "]" or the
// end; empty without one.
std::string CellLink(std::string_view cell);

inline constexpr std::string_view kPicturePrefix = "IMG:";

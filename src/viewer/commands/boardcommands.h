#pragma once
// The mark converter of the board command ADDGRAPH.
#include <string>
#include <string_view>

namespace commands {

// "m c r;..." (a mark character, a column letter A to T without I in either
// case, a row number 1 to 19) -> three characters per mark: the mark, the
// upper-case column and the row's letter. Items that do not fit are dropped.
std::string ConvertBoardMarks(std::string_view Marks);

}  // namespace commands

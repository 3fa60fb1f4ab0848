#pragma once
// SGF (FF[4]) export of a record's main line, in UTF-8.
#include <string>
#include <string_view>

// `recordText`: the eleven header lines of the record file, an empty line
// and the main line's move text, joined with CR LF. The result is one
// game tree of CR LF ended lines: the root with the game facts, then one
// node per move with its comment and, after a stone with extra stones, a
// node that sets them up.
std::string RecordToSgf(std::string_view recordText);

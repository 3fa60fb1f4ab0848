#pragma once
// The moves of a record that the board leaves off when it lays a line's
// path again (after every navigation): a stone on a taken point or off the
// board, a handicap the board cannot take, extra stones on taken points.
// The board drops them without a word; the page shows a position that the
// record does not describe.
#include <string>
#include <vector>

class TQipu;

// Each as "place: what"; empty when every move of every line and variation
// goes on the board.
std::vector<std::string> ReplayProblems(const TQipu& record);

// Why the board cannot take a handicap of `stones` stones on `size` lines.
std::string HandicapRefusal(int stones, int size);

#pragma once
// Pieces of the move-text form of a line: cutting one move token off a
// text, the variation blocks inside a token, and the escaping of texts that
// sit inside tags.
#include <string>
#include <string_view>
#include <vector>

// Removes the next move token from `text` and returns it (a view of the
// removed prefix). An unterminated tag shows "error SGF string" with the
// rest of the text, empties `text` and returns an empty token. A variation
// count that is no number throws EConvertError.
std::string_view CutMoveToken(std::string_view& text);

// Reads a variation count at the start of `text` (the bytes before the next
// "<") and cuts up to that many blocks off it; each block is the shortest
// non-empty beginning of the rest in which "<" and ">" are equally many,
// not counting a "<" inside the text of a comment or of marks.
// Throws EConvertError for a count that is no number.
std::vector<std::string_view> CutVariationBlocks(std::string_view& text);

// The inner move text of a variation block "<V ... /V>".
std::string_view VariationBlockText(std::string_view block);

// The text without its CR and LF bytes: line breaks of a record file
// carry no meaning inside move texts.
std::string RemoveLineBreaks(std::string_view text);

// Comment and mark texts never hold "<" or ">" in the move text.
std::string EscapeTagText(std::string_view text);

#pragma once
// Breaking captions and item names into lines of a given pixel width on a
// canvas. A double-byte character is never split: one that is wider than
// the line stands alone on it; a single-byte word wider than the line is
// broken between its characters.
#include <functional>
#include <string>
#include <string_view>

class TCanvas;

// Cuts the first token of a caption: a run of ASCII letters, digits and
// "_", one double-byte character, or one other character.
std::string CutCaptionToken(std::string_view& text);

// Cuts a token off the front of a text; the token is the text's beginning.
// A token cut from a beginning of a text that it does not fill is the one
// cut from the whole text.
using TTokenCutter = std::function<std::string(std::string_view& text)>;

// Cuts the longest leading run of whole tokens whose text width on the
// canvas (its current font) stays within `width`; when the first token
// alone is too wide, a double-byte character forms the line by itself and
// any other token gives as many characters as fit, at least one. An empty
// text gives an empty line. The text is a view that only moves its start,
// and a token is cut and measured only as far as the line reaches, so that
// a long text, or a long word, is broken into lines in time in proportion
// to its length.
std::string FitLine(const TCanvas& canvas, int width, std::string_view& text,
                    const TTokenCutter& cutToken = CutCaptionToken);

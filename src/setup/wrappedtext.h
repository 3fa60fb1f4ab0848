#pragma once
// Text in a box of the skinned setup windows, as a word-wrapped label over
// the window's background draws it: an image placed over the box shows the
// background's pixels there with the text on top, so the label looks
// transparent.
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "platform/font.h"

class TBitmap;
class TCanvas;
class TImage;

// The lines of `text` (GBK) in the canvas's font, each at most `width`
// pixels wide where a character fits at all: a line breaks after its last
// blank that fits, else after its last character that fits; CR and LF
// break lines too.
std::vector<std::string> WrapText(const TCanvas& canvas, std::string_view text, int width);

// Places `label` over `box` of the background (both in the same
// coordinates) and draws `text` on it in `font`, wrapped to the box.
void ShowWrappedText(TImage& label, const TBitmap& background, TRect box, const TFont& font, std::string_view text);

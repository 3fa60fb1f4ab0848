#pragma once
// A font size a page sets. A size of 0 would draw text one pixel high,
// which no one can read: the text keeps the size it already has, as with a
// size that does not read.
constexpr int PageFontSize(int asked, int current) { return asked == 0 ? current : asked; }

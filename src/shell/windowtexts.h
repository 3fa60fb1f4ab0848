#pragma once
// The sizes that a page's window texts ask the main window for, read as the
// window reads them: "FIXWINDOW" [+ " " width [+ " " height]] and
// "MINWIDTH " + width. A number that cannot be read throws EConvertError,
// and the window then drops the whole text.
#include <optional>
#include <string>

struct FixedWindowSize {
  int Width = 0;   // 0: the window's own
  int Height = 0;  // 0: the window's own
};

// The size a FIXWINDOW text fixes; nothing when it gives none (the window
// keeps its size and only its looks are fixed).
std::optional<FixedWindowSize> ReadFixWindow(const std::string& Msg);
// The least width a MINWIDTH text asks for.
int ReadMinWidth(const std::string& Msg);

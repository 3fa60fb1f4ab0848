#pragma once
// What the main view opens when the reader starts, when another program of
// the installation asks and when a frameset hands the view back: the start
// book, the shelf book or a link. All three open through OpenTarget, so a
// target means the same wherever it comes from; each caller says whose
// target it is, which decides whether its local path is kept inside the
// install folder.
#include <optional>
#include <string>
#include <string_view>

class TDOCViewer;
enum class PathOrigin;

// The target that an unscrambled request of the command line or of another
// program asks for: the shelf book for exactly "LOCALM", the book link
// "OPENBOOK://" + rest for "LOCALOPEN " + rest (blanks in the rest kept).
// Anything else asks for nothing known: none, and the reader ends.
std::optional<std::string> RequestedTarget(std::string_view Request);

// Opens `Target` in `Viewer`, the view of the reader installed in `ExeDir`:
// the start book when the target is empty, the shelf book for "LOCALM" (the
// request's word is its target), and anything else as a link. `Origin` is
// who asked: a page's link stays inside the install folder, the host's is
// taken as it is.
void OpenTarget(TDOCViewer& Viewer, const std::string& ExeDir, const std::string& Target, PathOrigin Origin);

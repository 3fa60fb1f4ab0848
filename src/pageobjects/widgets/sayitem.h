#pragma once
// One item of a collapsible group: an optional icon and a name wrapped to
// the width it is given; an item with a click text is a link.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/geometry.h"

class TBitmap;
class TCanvas;

// Asks for the picture of a name; the picture stays null when there is none.
using TIconRequest = std::function<void(const std::string& Name, std::unique_ptr<TBitmap>& Bitmap)>;

class TSayItem {
public:
  // Icon modes: 1 asks for the icon; 0 and 2 show none.
  enum : std::uint8_t { imNone = 0, imAsk = 1 };

  TIconRequest OnImageRequest;
  std::uint8_t IconMode = imNone;
  std::string Name;
  // Pixels between wrapped lines.
  int LineGap = 3;
  std::string IconName;
  // Sent on a click; empty: not a link.
  std::string ClickText;
  // What the item took at its last PaintAt: Left, Top, Left + width - 1 and
  // the bottom of its last line.
  TRect Bounds;

  // Lays the item out at (X, Y) in `Width` pixels and draws it with the
  // canvas's current font and brush.
  void PaintAt(int X, int Y, TCanvas& Canvas, int Width);
};

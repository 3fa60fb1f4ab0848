#pragma once
// A canvas font: a face name as the pages write it (GBK), a size in points
// at 96 pixels per inch, a colour and a set of style bits.
#include <string>

#include "base/colors.h"

// The face that pages, styles and boards fall back on, spelled as they
// write it (the font table maps it to an installed family).
inline constexpr char kDefaultFaceName[] = "Times New Roma";

// Style bits, as the pages and records store them.
enum : int { fsBold = 2, fsItalic = 4, fsUnderline = 8, fsStrikeOut = 16 };

struct TFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;
  TColor Color = clWindowText;
  int Style = 0;

  bool Has(int styleBit) const { return (Style & styleBit) != 0; }
  void Set(int styleBit, bool on) { Style = on ? (Style | styleBit) : (Style & ~styleBit); }
  // The em height in pixels: Size × pixelsPerInch / 72, rounded as the
  // class library does it; at least 1 and at most 2048 at 96 pixels per
  // inch (more in proportion on finer devices such as printers).
  int PixelSize(int pixelsPerInch = 96) const;
  friend bool operator==(const TFont&, const TFont&) = default;
};

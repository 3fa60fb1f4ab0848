#pragma once
// Inside the platform layer only: the Qt objects behind bitmaps, canvases
// and font providers. Domain code never includes this header.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>
#include <string_view>

#include "base/colors.h"
#include "base/geometry.h"
#include "platform/bitmap.h"
#include "platform/font.h"
#include "platform/fontprovider.h"
#include "platform/pixelbudget.h"

// 24-bit pixels are Format_BGR888 (bytes blue, green, red); 32-bit pixels
// are Format_RGB32, whose bytes on a little-endian host are blue, green,
// red and a fourth byte that Qt's drawing treats as opaque, as the class
// library's copies ignore it. Copies of a bitmap share one image and the
// pixels it takes from the budget until one of them is drawn on.
struct TBitmap::Store {
  TPixelFormat format = pf24bit;
  // A bitmap may be 3 x 0; the image is null while either side is 0.
  int width = 0;
  int height = 0;
  QImage image;
  std::shared_ptr<const PixelLease> lease;
  // The sharp copy, in the same format with `ratio` as its device pixel
  // ratio; null until needed (SharpImage makes it from `image`).
  double ratio = 1;
  mutable QImage sharp;
  mutable std::shared_ptr<const PixelLease> sharpLease;
};

// The sharp copy of a bitmap whose ratio is above 1, made from its pixels
// when it has none; null at a ratio of 1, for an empty bitmap, or when the
// pixel budget has no room for the copy (the screen then shows the pixels
// enlarged).
QImage* SharpImage(const TBitmap::Store& store);

constexpr QImage::Format QtFormat(TPixelFormat f) {
  return f == pf24bit ? QImage::Format_BGR888 : QImage::Format_RGB32;
}

inline QColor ToQColor(TColor c) {
  TColor rgb = ColorToRGB(c);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

inline QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

class FontProvider {
public:
  virtual ~FontProvider() = default;
  virtual TSize Measure(const TFont& font, std::u16string_view text) const = 0;
  // Draws `text` in the font's colour with the top-left corner of its cell
  // at (x, y). The painter's composition mode is left to the caller.
  virtual void Draw(QPainter& painter, const TFont& font, int x, int y, std::u16string_view text) const = 0;

  // The installed fonts.
  static const FontProvider& Fallback() { return InstalledFontProvider(); }
};

// The font that draws `font` with the installed families (Chinese text in a
// Latin face falls back to a Chinese family).
QFont ToQFont(const TFont& font);

// Drawing on a canvas with Qt's own painter, for pictures that carry an
// alpha channel (window images, GIF frames). Changed() tells the canvas's
// owner, as every drawing call does.
struct QtCanvasAccess {
  static QPainter& Painter(TCanvas& canvas);
  static const QImage& Image(TCanvas& canvas);
  static void Changed(TCanvas& canvas);
};

// The QImage behind a bitmap.
inline const QImage& QtImage(const TBitmap& bitmap) { return bitmap.PixelStore().image; }

// What the window classes show of a back buffer: its sharp copy, which
// carries its device pixel ratio so that Qt draws it one to one on the
// screen, or else its pixels.
inline const QImage& QtShownImage(const TBitmap& bitmap) {
  const QImage* sharp = SharpImage(bitmap.PixelStore());
  return sharp ? *sharp : bitmap.PixelStore().image;
}

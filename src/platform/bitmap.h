#pragma once
// A picture in memory with the class library's shape. Pixels are 24-bit
// (three bytes a pixel: blue, green, red) or 32-bit (blue, green, red and a
// fourth byte that drawing on other canvases ignores). A new or enlarged
// area is zero-filled (black). Pictures load from BMP, PNG, JPEG and GIF
// (its first frame) and save to BMP, PNG and JPEG. Every bitmap's pixels
// are taken from the program's PixelBudget before they are allocated.
//
// A bitmap shown on a screen of more than one device pixel a pixel (its
// PixelRatio) keeps a second, sharp copy of itself at that ratio for the
// screen. Its size, pixels, canvas and everything read from it stay those
// of the 1x picture; drawing on its canvas is done again on the sharp copy
// at the full resolution (outlines and text), and copies between sharp
// bitmaps copy the sharp pixels. Pixels written by other means show
// enlarged until drawn again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "base/colors.h"
#include "base/geometry.h"
#include "base/limits/pagelimits.h"

class TCanvas;
class TStream;

// A picture that cannot be read or written.
class EInvalidGraphic : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
// A bitmap larger than the system can hold.
class EOutOfResources : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TPixelFormat { pf24bit, pf32bit };
// tmAuto: the transparent colour is the picture's bottom-left pixel.
enum TTransparentMode { tmAuto, tmFixed };
enum class TPictureFormat { Bmp, Png, Jpeg };

class TBitmap {
public:
  TBitmap();
  TBitmap(int width, int height, TPixelFormat format = pf24bit);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // Keeps the pixels that stay inside; negative sizes count as 0. Throws
  // EOutOfResources for sizes beyond limits::kBitmapSide or limits::kBitmapPixels or
  // the pixel budget, or when memory runs out.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  TPixelFormat PixelFormat() const;
  // Converts the pixels; the fourth byte of new 32-bit pixels is 255.
  void SetPixelFormat(TPixelFormat format);
  // The bytes of row `y` (0 at the top); BytesPerPixel() bytes a pixel.
  std::uint8_t* ScanLine(int y);
  const std::uint8_t* ScanLine(int y) const;
  int BytesPerPixel() const { return PixelFormat() == pf24bit ? 3 : 4; }
  // The colour of a pixel; clBlack outside the picture.
  TColor Pixel(int x, int y) const;

  TCanvas& Canvas();
  const TCanvas& Canvas() const;

  // Device pixels a pixel for the sharp copy; 1 (no copy) at first.
  // Values below 1 count as 1. A new ratio starts the copy from the
  // enlarged pixels.
  double PixelRatio() const;
  void SetPixelRatio(double ratio);
  // The size of the sharp copy: the size times PixelRatio, rounded up.
  TSize SharpSize() const;
  // Takes `picture`, drawn at SharpSize, as the sharp copy, for pictures
  // whose pixels are computed rather than drawn; ignored at a ratio of 1
  // or when the sizes differ. Throws EOutOfResources beyond the pixel
  // budget.
  void SetSharpCopy(const TBitmap& picture);

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on) { transparent_ = on; }
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode mode);
  // tmAuto: the bottom-left pixel (clDefault for an empty picture).
  TColor TransparentColor() const;
  // Also switches the mode to tmFixed.
  void SetTransparentColor(TColor color);

  // Draw and StretchDraw let what is under a 32-bit picture read with alpha
  // show through what the picture leaves see-through, in the measure of
  // its alpha, instead of the white its colours were mixed with when it was
  // read (LoadFromStream). Off at first; pictures without alpha are drawn
  // as ever.
  bool SeeThrough() const { return seeThrough_; }
  void SetSeeThrough(bool on) { seeThrough_ = on; }

  // A copy of `source`'s pixels, size, format, transparency and see-through
  // settings.
  // The two share one image until either is drawn on: only then are the
  // pixels copied (and taken from the budget, which may throw
  // EOutOfResources).
  void Assign(const TBitmap& source);

  // Reads a BMP, PNG or JPEG picture, or a GIF's first frame, told apart
  // by their first bytes; what a picture leaves see-through reads as white
  // (a PNG's or BMP's alpha stays in the fourth byte of 32-bit pixels). A
  // picture whose sides go beyond limits::kBitmapSide or that has more pixels
  // than `maxPixels` or the pixel budget has free is refused before it is
  // decoded. On failure (EInvalidGraphic) the bitmap is unchanged.
  void LoadFromStream(TStream& stream, std::int64_t maxPixels = limits::kBitmapPixels);
  void LoadFromFile(const std::filesystem::path& file);
  void SaveToStream(TStream& stream, TPictureFormat format = TPictureFormat::Bmp) const;
  // The format follows the extension: .png, .jpg or .jpeg, else BMP.
  void SaveToFile(const std::filesystem::path& file) const;

  struct Store;
  // For writing: pixels shared with a copy are copied first; the sharp
  // copy is made again from them.
  Store& PixelStore();
  const Store& PixelStore() const { return *store_; }

private:
  friend class TCanvas;
  friend struct QtCanvasAccess;
  void ReplaceStore(std::unique_ptr<Store> store);
  void Unshare();
  // For the canvas, which keeps the sharp copy in step itself.
  Store& DrawingStore();
  // Drops the sharp copy: it is made again from the pixels when needed.
  void DropSharp();

  std::unique_ptr<Store> store_;
  std::unique_ptr<TCanvas> canvas_;
  bool transparent_ = false;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clDefault;
  bool seeThrough_ = false;
};

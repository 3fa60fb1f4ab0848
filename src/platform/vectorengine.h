#pragma once
// The anti-aliased 2D drawing engine of the vector shapes: colours,
// gradients, line attributes, transformations, shapes, paths, text and
// image transforms, drawn into a 32-bit bitmap.
//
// Its rules:
// - The engine keeps its own matrix M from world to device pixels. Every
//   transformation call appends to it: the new one applies after the ones
//   before (M := M x T).
// - Viewport fits a world rectangle into a device rectangle with its aspect
//   kept ("meet") and the given alignment; a world or device side of no
//   length makes it a pure translation by (sx1 - wx1, sy1 - wy1).
// - Attach resets the matrix, line width 1, line colour opaque black, fill
//   colour opaque white, text alignment left and bottom, caps and joins
//   round, text flip off, image filter bilinear, resampling never, master
//   alpha 1, gamma 1 and normal blending; the font and the current path
//   stay.
// - The basic shapes (Line to Polyline) replace the current path and draw
//   it at once: Line, Arc, Curve and Polyline stroke only, the others fill
//   and stroke. Path commands add to the current path until ResetPath or
//   the next shape. A fill whose colour has alpha 0 (NoFill) and a stroke
//   whose colour has alpha 0 (NoLine) or whose width is not positive are
//   skipped. The fill rule is non-zero unless FillEvenOdd.
// - Line widths are in world units: a stroke scales with the matrix.
// - A gradient is frozen in device space when it is set: later
//   transformations do not move it. Setting one makes the solid colour of
//   that paint opaque black; LineColor or FillColor return to a solid paint.
//   A gradient's ramp has 256 steps: c1 up to step 128 - trunc(p x 127),
//   c2 from step 128 + trunc(p x 127) and a blend between (128 for the line
//   paint); the three-colour form runs c1 to c2 over the first half and c2
//   to c3 over the second. A radial gradient's centre is M(x, y) and its
//   radius |M(r, r) - M(0, 0)| / sqrt 2.
// - The master alpha scales fills, strokes, vector text and TransformImage;
//   ClearAll and CopyImage write pixels as they are.
// - Text is GBK. Its height is the em size. With the raster cache the
//   height is turned into device pixels by the matrix in force when Font is
//   called and the glyphs are drawn upright at M(x, y), the font angle
//   ignored; with the vector cache the glyphs are world-unit outlines,
//   turned by the font angle about (x, y) and mapped by M. Alignment moves
//   the text left by its width (right) or half of it (centre) and down by
//   the height of "H" (top) or half of it (centre). Without FlipText the
//   glyphs stand mirrored about their baseline, as on a picture whose rows
//   run upward, and the vertical moves change sign. Round-off truncates the
//   anchor before ddx and ddy are added. Text is filled with the fill paint.
// - TransformImage maps a picture (or a part of it) onto a rectangle or a
//   parallelogram under M; that shape becomes the current path and clips
//   the picture. TransformImagePath clips with the current path instead.
//   ImageFlip turns the source upside down. CopyImage copies pixels raw to
//   the truncated device point of (dx, dy).
// - AntiAliasGamma is kept and has no effect; ImageResample likewise. Blend
//   modes minus and contrast draw as source-over.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/limits/pagelimits.h"

class TBitmap;

struct VectorColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const VectorColor&, const VectorColor&) = default;
};

class VectorEngine {
public:
  // Where the fitted world rectangle sits inside a wider device rectangle.
  enum class ViewportOption { XMinYMid, XMidYMid };
  enum class FontCache { Raster, Vector };
  // Values outside the list do not move the text.
  enum Align : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignBottom = 0, AlignTop = 1 };
  // Values outside the list draw butt caps.
  enum Cap : int { CapButt = 0, CapSquare = 1, CapRound = 2 };
  // Values outside the list draw bevel joins.
  enum Join : int { JoinMiter = 0, JoinMiterRevert = 1, JoinRound = 2, JoinBevel = 3, JoinMiterRound = 4 };
  enum class DrawPathFlag { FillAndStroke, StrokeOnly, FillOnly, FillWithLineColor };
  enum class Filter { NoFilter, Bilinear, Hanning, Hermite, Quadric, Bicubic, Catrom, Spline16, Spline36, Blackman144 };
  enum class Resample { Never, Always, OnZoomOut };
  enum class Blend {
    Alpha,
    Clear,
    Src,
    Dst,
    SrcOver,
    DstOver,
    SrcIn,
    DstIn,
    SrcOut,
    DstOut,
    SrcAtop,
    DstAtop,
    Xor,
    Plus,
    Minus,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    HardLight,
    SoftLight,
    Difference,
    Exclusion,
    Contrast
  };
  // A part of a picture in its pixels; the right and bottom edges lie just
  // outside.
  struct ImageRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const ImageRect&, const ImageRect&) = default;
  };
  // Three corners (x, y pairs): where the picture's top-left, top-right and
  // bottom-right corners go.
  using Parallelogram = std::array<double, 6>;

  virtual ~VectorEngine() = default;

  // Asked before each drawing (a figure, a text, a picture, a clear or a
  // copy) with the pixels it covers: its bounds on the device, clipped to
  // the picture, and at least limits::kPixelsPerDrawing. A drawing it refuses is
  // left out; one that covers no pixel of the picture is left out unasked.
  // Unset: every drawing is made.
  using DrawGate = std::function<bool(std::int64_t pixels)>;
  void SetDrawGate(DrawGate gate) { gate_ = std::move(gate); }

  // Draws into `bitmap` from now on (rows from the top); the bitmap must
  // outlive its attachment.
  virtual void Attach(TBitmap& bitmap) = 0;

  // A kept pass: from KeepPass to EndKeptPass the engine keeps what it
  // draws, with its state (every attribute, the matrix and the current
  // path) before and after, so that drawing the same again costs what is
  // drawn rather than the calls that build it. DrawKeptPass draws it again
  // when the engine's state is the one the pass started from: each drawing
  // asks the gate as it did, and the state becomes the one the pass left.
  // Only figures are kept: a pass that draws text or pictures, clears or
  // copies is not, nor is one that holds more than the engines may keep
  // together. The caller keeps a pass only of the same calls, and forgets
  // it when they change; Attach forgets it too. An engine may keep nothing.
  virtual void KeepPass() {}
  // The pass is kept when `whole`: it ran to its end.
  virtual void EndKeptPass(bool /*whole*/) {}
  // Whether the kept pass was drawn; nothing is drawn when not.
  virtual bool DrawKeptPass() { return false; }
  virtual void ForgetKeptPass() {}

  virtual void ResetTransformations() = 0;
  virtual void Viewport(double wx1, double wy1, double wx2, double wy2, double sx1, double sy1, double sx2, double sy2,
                        ViewportOption option) = 0;
  virtual void Translate(double x, double y) = 0;
  virtual void Rotate(double radians) = 0;
  virtual void Scale(double sx, double sy) = 0;
  virtual void Skew(double sx, double sy) = 0;
  // The matrix (scale x, shear y, shear x, scale y, translate x, translate y).
  virtual void Affine(double m0, double m1, double m2, double m3, double m4, double m5) = 0;
  // Device point to world point under the current matrix.
  virtual void ScreenToWorld(double& x, double& y) const = 0;

  virtual void MasterAlpha(double alpha) = 0;
  virtual void AntiAliasGamma(double gamma) = 0;
  virtual void ClearAll(VectorColor colour) = 0;
  virtual void LineColor(VectorColor colour) = 0;
  virtual void FillColor(VectorColor colour) = 0;
  virtual void NoLine() = 0;
  virtual void NoFill() = 0;
  virtual void LineWidth(double width) = 0;
  virtual void LineCap(Cap cap) = 0;
  virtual void LineJoin(Join join) = 0;
  virtual void FillEvenOdd(bool evenOdd) = 0;
  virtual void BlendMode(Blend mode) = 0;

  virtual void FillLinearGradient(double x1, double y1, double x2, double y2, VectorColor c1, VectorColor c2,
                                  double profile) = 0;
  // Only moves the centre and radius of the gradient in use.
  virtual void LineRadialGradient(double x, double y, double r) = 0;
  virtual void LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, double profile) = 0;
  virtual void LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) = 0;
  virtual void FillRadialGradient(double x, double y, double r) = 0;
  virtual void FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, double profile) = 0;
  virtual void FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) = 0;

  // `face` is GBK; height in world units.
  virtual void Font(const std::string& face, double height, bool bold, bool italic, FontCache cache,
                    double angleRadians) = 0;
  virtual void TextAlignment(Align alignX, Align alignY) = 0;
  virtual void FlipText(bool flip) = 0;
  virtual void Text(double x, double y, std::string_view text, bool roundOff, double ddx, double ddy) = 0;

  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  virtual void Triangle(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
  virtual void Rectangle(double x1, double y1, double x2, double y2) = 0;
  virtual void RoundedRect(double x1, double y1, double x2, double y2, double r) = 0;
  virtual void RoundedRect(double x1, double y1, double x2, double y2, double rx, double ry) = 0;
  // Radii of the corners at the smaller y, then at the larger y.
  virtual void RoundedRect(double x1, double y1, double x2, double y2, double rxBottom, double ryBottom, double rxTop,
                           double ryTop) = 0;
  virtual void Ellipse(double cx, double cy, double rx, double ry) = 0;
  // Angles in radians; a positive sweep turns clockwise on the picture.
  virtual void Arc(double cx, double cy, double rx, double ry, double start, double sweep) = 0;
  // Points alternate between radius r2 (first, at the start angle) and r1.
  virtual void Star(double cx, double cy, double r1, double r2, double startAngle, int numRays) = 0;
  virtual void Curve(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
  virtual void Curve(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) = 0;
  // x, y pairs.
  virtual void Polygon(std::span<const double> xy) = 0;
  virtual void Polyline(std::span<const double> xy) = 0;

  virtual void ResetPath() = 0;
  virtual void MoveTo(double x, double y) = 0;
  virtual void MoveRel(double dx, double dy) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void LineRel(double dx, double dy) = 0;
  virtual void HorLineTo(double x) = 0;
  virtual void HorLineRel(double dx) = 0;
  virtual void VerLineTo(double y) = 0;
  virtual void VerLineRel(double dy) = 0;
  // An elliptic arc as the SVG path language draws it.
  virtual void ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y) = 0;
  virtual void ArcRel(double rx, double ry, double angle, bool largeArc, bool sweep, double dx, double dy) = 0;
  // The control point of the one-point forms mirrors the previous curve's.
  virtual void QuadricCurveTo(double x, double y) = 0;
  virtual void QuadricCurveTo(double xCtrl, double yCtrl, double x, double y) = 0;
  virtual void QuadricCurveRel(double dx, double dy) = 0;
  virtual void QuadricCurveRel(double dxCtrl, double dyCtrl, double dx, double dy) = 0;
  virtual void CubicCurveTo(double xCtrl2, double yCtrl2, double x, double y) = 0;
  virtual void CubicCurveTo(double xCtrl1, double yCtrl1, double xCtrl2, double yCtrl2, double x, double y) = 0;
  virtual void CubicCurveRel(double dxCtrl2, double dyCtrl2, double dx, double dy) = 0;
  virtual void CubicCurveRel(double dxCtrl1, double dyCtrl1, double dxCtrl2, double dyCtrl2, double dx, double dy) = 0;
  virtual void ClosePolygon() = 0;
  virtual void DrawPath(DrawPathFlag flag) = 0;

  virtual void ImageFilter(Filter filter) = 0;
  virtual void ImageResample(Resample resample) = 0;
  virtual void ImageFlip(bool flip) = 0;
  // Whole picture when `source` is empty.
  virtual void TransformImage(const TBitmap& image, std::optional<ImageRect> source, double dx1, double dy1, double dx2,
                              double dy2) = 0;
  virtual void TransformImage(const TBitmap& image, std::optional<ImageRect> source, const Parallelogram& dest) = 0;
  virtual void TransformImagePath(const TBitmap& image, std::optional<ImageRect> source, double dx1, double dy1,
                                  double dx2, double dy2) = 0;
  virtual void TransformImagePath(const TBitmap& image, std::optional<ImageRect> source, const Parallelogram& dest) = 0;
  virtual void CopyImage(const TBitmap& image, std::optional<ImageRect> source, double dx, double dy) = 0;

protected:
  // Whether a drawing of `pixels` (clipped to the picture) may be made.
  bool Admit(std::int64_t pixels) const {
    if (pixels <= 0) return false;
    return !gate_ || gate_(std::max(pixels, limits::kPixelsPerDrawing));
  }

private:
  DrawGate gate_;
};

// The engine over the platform's painter.
std::unique_ptr<VectorEngine> NewVectorEngine();

// While it lasts, the engines drawing into `bitmap` share one painter over
// it, so that a drawing of many items starts painting once rather than for
// every figure. Nothing else may read the bitmap's pixels before it ends;
// drawings may nest.
class VectorDrawing {
public:
  explicit VectorDrawing(TBitmap& bitmap);
  ~VectorDrawing();
  VectorDrawing(const VectorDrawing&) = delete;
  VectorDrawing& operator=(const VectorDrawing&) = delete;

  struct Painter;

private:
  std::unique_ptr<Painter> painter_;
  Painter* outer_;
};

constexpr double Deg2Rad(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Sets the fourth byte of every pixel of a 32-bit bitmap; nothing for
// 24-bit bitmaps.
void BitmapAlphaTransparency(TBitmap& bitmap, std::uint8_t alpha);

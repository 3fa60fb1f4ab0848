#pragma once
// Inside the platform layer only: the vector engine over QPainter. The
// engine keeps every attribute itself and paints each operation on a view
// of the bitmap's pixels, with the painter of the drawing in progress on
// that bitmap (VectorDrawing) or else with a painter of its own, so that it
// never competes with the bitmap's canvas.
#include <QFont>
#include <QGradient>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/qt/vectorpath.h"
#include "platform/vectorengine.h"

// What the engine draws with and carries from one drawing to the next,
// compared and copied as a whole by a kept pass.
struct QtVectorAttributes {
  // A line or fill paint: a solid colour, or a gradient whose space maps
  // to device pixels by `toDevice`; the ramp runs from distance d1 to d2.
  struct Ink {
    enum Kind { Solid, Linear, Radial } kind = Solid;
    VectorColor colour{};
    QGradientStops stops{};
    QTransform toDevice{};
    double d1 = 0, d2 = 0;
    bool Visible() const { return kind != Solid || colour.a > 0; }
    friend bool operator==(const Ink&, const Ink&) = default;
  };

  QTransform matrix_;
  double masterAlpha_ = 1;
  double gamma_ = 1;
  Ink line_{.colour = {0, 0, 0, 255}};
  Ink fill_{.colour = {255, 255, 255, 255}};
  double lineWidth_ = 1;
  VectorEngine::Cap cap_ = VectorEngine::CapRound;
  VectorEngine::Join join_ = VectorEngine::JoinRound;
  bool evenOdd_ = false;
  VectorEngine::Blend blend_ = VectorEngine::Blend::Alpha;

  // The font at a reference em size; its outlines are scaled to the height.
  QFont font_;
  double capHeight_ = 0;  // of "H", at the reference size
  double fontHeight_ = 0;
  double rasterHeight_ = 0;
  VectorEngine::FontCache fontCache_ = VectorEngine::FontCache::Raster;
  double fontAngle_ = 0;
  VectorEngine::Align alignX_ = VectorEngine::AlignLeft;
  VectorEngine::Align alignY_ = VectorEngine::AlignBottom;
  bool flipText_ = false;

  VectorEngine::Filter filter_ = VectorEngine::Filter::Bilinear;
  VectorEngine::Resample resample_ = VectorEngine::Resample::Never;
  bool imageFlip_ = false;

  VectorPath path_;

  friend bool operator==(const QtVectorAttributes&, const QtVectorAttributes&) = default;
};

class QtVectorEngine final : public VectorEngine, private QtVectorAttributes {
public:
  QtVectorEngine();
  ~QtVectorEngine() override;
  QtVectorEngine(const QtVectorEngine&) = delete;
  QtVectorEngine& operator=(const QtVectorEngine&) = delete;

  void Attach(TBitmap& bitmap) override;
  void KeepPass() override;
  void EndKeptPass(bool whole) override;
  bool DrawKeptPass() override;
  void ForgetKeptPass() override;

  void ResetTransformations() override { matrix_.reset(); }
  void Viewport(double wx1, double wy1, double wx2, double wy2, double sx1, double sy1, double sx2, double sy2,
                ViewportOption option) override;
  void Translate(double x, double y) override;
  void Rotate(double radians) override;
  void Scale(double sx, double sy) override;
  void Skew(double sx, double sy) override;
  void Affine(double m0, double m1, double m2, double m3, double m4, double m5) override;
  void ScreenToWorld(double& x, double& y) const override;

  void MasterAlpha(double alpha) override { masterAlpha_ = alpha; }
  void AntiAliasGamma(double gamma) override { gamma_ = gamma; }
  void ClearAll(VectorColor colour) override;
  void LineColor(VectorColor colour) override { line_ = SolidInk(colour); }
  void FillColor(VectorColor colour) override { fill_ = SolidInk(colour); }
  void NoLine() override { LineColor({0, 0, 0, 0}); }
  void NoFill() override { FillColor({0, 0, 0, 0}); }
  void LineWidth(double width) override { lineWidth_ = width; }
  void LineCap(Cap cap) override { cap_ = cap; }
  void LineJoin(Join join) override { join_ = join; }
  void FillEvenOdd(bool evenOdd) override { evenOdd_ = evenOdd; }
  void BlendMode(Blend mode) override { blend_ = mode; }

  void FillLinearGradient(double x1, double y1, double x2, double y2, VectorColor c1, VectorColor c2,
                          double profile) override;
  void LineRadialGradient(double x, double y, double r) override { MoveRadial(line_, x, y, r); }
  void LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, double profile) override;
  void LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) override;
  void FillRadialGradient(double x, double y, double r) override { MoveRadial(fill_, x, y, r); }
  void FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, double profile) override;
  void FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) override;

  void Font(const std::string& face, double height, bool bold, bool italic, FontCache cache,
            double angleRadians) override;
  void TextAlignment(Align alignX, Align alignY) override {
    alignX_ = alignX;
    alignY_ = alignY;
  }
  void FlipText(bool flip) override { flipText_ = flip; }
  void Text(double x, double y, std::string_view text, bool roundOff, double ddx, double ddy) override;

  void Line(double x1, double y1, double x2, double y2) override;
  void Triangle(double x1, double y1, double x2, double y2, double x3, double y3) override;
  void Rectangle(double x1, double y1, double x2, double y2) override;
  void RoundedRect(double x1, double y1, double x2, double y2, double r) override;
  void RoundedRect(double x1, double y1, double x2, double y2, double rx, double ry) override;
  void RoundedRect(double x1, double y1, double x2, double y2, double rxBottom, double ryBottom, double rxTop,
                   double ryTop) override;
  void Ellipse(double cx, double cy, double rx, double ry) override;
  void Arc(double cx, double cy, double rx, double ry, double start, double sweep) override;
  void Star(double cx, double cy, double r1, double r2, double startAngle, int numRays) override;
  void Curve(double x1, double y1, double x2, double y2, double x3, double y3) override;
  void Curve(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) override;
  void Polygon(std::span<const double> xy) override;
  void Polyline(std::span<const double> xy) override;

  void ResetPath() override { path_.Clear(); }
  void MoveTo(double x, double y) override { path_.MoveTo({x, y}); }
  void MoveRel(double dx, double dy) override { path_.MoveTo(path_.Current() + QPointF(dx, dy)); }
  void LineTo(double x, double y) override { path_.LineTo({x, y}); }
  void LineRel(double dx, double dy) override { path_.LineTo(path_.Current() + QPointF(dx, dy)); }
  void HorLineTo(double x) override { path_.LineTo({x, path_.Current().y()}); }
  void HorLineRel(double dx) override { path_.LineTo(path_.Current() + QPointF(dx, 0)); }
  void VerLineTo(double y) override { path_.LineTo({path_.Current().x(), y}); }
  void VerLineRel(double dy) override { path_.LineTo(path_.Current() + QPointF(0, dy)); }
  void ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y) override {
    path_.ArcTo(rx, ry, angle, largeArc, sweep, {x, y});
  }
  void ArcRel(double rx, double ry, double angle, bool largeArc, bool sweep, double dx, double dy) override {
    path_.ArcTo(rx, ry, angle, largeArc, sweep, path_.Current() + QPointF(dx, dy));
  }
  void QuadricCurveTo(double x, double y) override { path_.SmoothQuadTo({x, y}); }
  void QuadricCurveTo(double xCtrl, double yCtrl, double x, double y) override { path_.QuadTo({xCtrl, yCtrl}, {x, y}); }
  void QuadricCurveRel(double dx, double dy) override;
  void QuadricCurveRel(double dxCtrl, double dyCtrl, double dx, double dy) override;
  void CubicCurveTo(double xCtrl2, double yCtrl2, double x, double y) override {
    path_.SmoothCubicTo({xCtrl2, yCtrl2}, {x, y});
  }
  void CubicCurveTo(double xCtrl1, double yCtrl1, double xCtrl2, double yCtrl2, double x, double y) override {
    path_.CubicTo({xCtrl1, yCtrl1}, {xCtrl2, yCtrl2}, {x, y});
  }
  void CubicCurveRel(double dxCtrl2, double dyCtrl2, double dx, double dy) override;
  void CubicCurveRel(double dxCtrl1, double dyCtrl1, double dxCtrl2, double dyCtrl2, double dx, double dy) override;
  void ClosePolygon() override { path_.Close(); }
  void DrawPath(DrawPathFlag flag) override;

  void ImageFilter(Filter filter) override { filter_ = filter; }
  void ImageResample(Resample resample) override { resample_ = resample; }
  void ImageFlip(bool flip) override { imageFlip_ = flip; }
  void TransformImage(const TBitmap& image, std::optional<ImageRect> source, double dx1, double dy1, double dx2,
                      double dy2) override;
  void TransformImage(const TBitmap& image, std::optional<ImageRect> source, const Parallelogram& dest) override;
  void TransformImagePath(const TBitmap& image, std::optional<ImageRect> source, double dx1, double dy1, double dx2,
                          double dy2) override;
  void TransformImagePath(const TBitmap& image, std::optional<ImageRect> source, const Parallelogram& dest) override;
  void CopyImage(const TBitmap& image, std::optional<ImageRect> source, double dx, double dy) override;

private:
  static Ink SolidInk(VectorColor colour);
  // The brush of a paint for a painter whose matrix is `painterMatrix`.
  static QBrush Brush(const Ink& ink, const QTransform& painterMatrix);
  void SetRadial(Ink& ink, double x, double y, double r, QGradientStops stops);
  void MoveRadial(Ink& ink, double x, double y, double r);
  // Whether figures under the matrix can be drawn at all.
  bool Drawable() const;
  // The length `v` in world units as device pixels.
  double WorldToScreen(double v) const;

  // The bitmap's pixels as an image that only this engine paints on; a
  // null image when nothing is attached or the bitmap is empty.
  QImage& View();
  // Replaces the current path by the polyline through the x, y pairs.
  void NewFigure(std::span<const double> xy);
  // Whether a drawing that covers the device rectangle `bounds` may be
  // made (VectorEngine::Admit with its pixels inside the picture).
  bool AdmitDevice(const QRectF& bounds) const;
  // The painter of the drawing in progress on the target, begun on
  // `view`; null outside a drawing.
  QPainter* SharedPainter(const QImage& view);
  // How a figure is painted: its matrix, opacity and whether pictures are
  // smoothed; a painter's first state unless set.
  struct Figure {
    QTransform matrix;
    double opacity = 1;
    bool smooth = false;
  };
  // Runs `draw` with a painter on the view in the figure's state and the
  // blend mode, anti-aliased: the drawing's, or one of its own outside a
  // drawing.
  template <typename Draw>
  void Painted(const Figure& figure, Draw&& draw) {
    std::optional<QPainter> own;
    if (QPainter* painter = FigurePainter(figure, own)) draw(*painter);
  }
  // The painter Painted draws with; `own` holds it outside a drawing. Null
  // when nothing is attached.
  QPainter* FigurePainter(const Figure& figure, std::optional<QPainter>& own);
  // The picture (or its part) mapped onto `dest` and clipped by `clip`.
  void DrawImage(const TBitmap& image, std::optional<ImageRect> source, const Parallelogram& dest,
                 const QPainterPath& clip);

  // A figure as DrawPath paints it: in its state and blend mode, filled
  // and stroked or either, covering `pixels` of the picture.
  struct PathFigure {
    Figure figure;
    Blend blend = Blend::Alpha;
    std::optional<QBrush> fill{};
    std::optional<QPen> stroke{};
    std::int64_t pixels = 0;
  };
  // Asks the gate for the figure and paints `path` as it says.
  void PaintFigure(const QPainterPath& path, const PathFigure& figure);
  // The pixels of the picture that the device rectangle `bounds` covers.
  std::int64_t DevicePixels(const QRectF& bounds) const;
  QtVectorAttributes& Attributes() { return *this; }
  // Adds the figure to the pass being kept, which ends unkept when the
  // engines may keep no more.
  void KeepFigure(const QPainterPath& path, PathFigure figure);

  TBitmap* target_ = nullptr;
  QImage view_;

  struct KeptPass;
  // The pass being kept, and the pass kept last.
  std::unique_ptr<KeptPass> keeping_;
  std::unique_ptr<KeptPass> kept_;
  // The same calls could not be kept: they are not kept again until they
  // change.
  bool unkept_ = false;
  // Ends the pass being kept, unkept.
  void Unkept();
};

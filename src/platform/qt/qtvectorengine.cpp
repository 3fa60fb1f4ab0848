#include "platform/qt/qtvectorengine.h"

#include <QLinearGradient>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "base/limits/pagelimits.h"
#include "platform/bitmap.h"
#include "platform/qt/qtgraphics.h"

namespace {

constexpr double kMiterLimit = 4;
// A gradient's radius is the world length r along both axes, measured on
// the diagonal.
constexpr double kHalfSqrt2 = 0.7071068;

QColor toQColor(VectorColor c) { return QColor(c.r, c.g, c.b, c.a); }

VectorColor blend(VectorColor a, VectorColor b, double t) {
  auto mix = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// The ramp of 256 steps as gradient stops: c1 up to step `start`, c2 from
// step `end`, a straight blend between.
QGradientStops rampStops(VectorColor c1, VectorColor c2, double profile, double spread) {
  int start = 128 - static_cast<int>(profile * spread);
  int end = 128 + static_cast<int>(profile * spread);
  if (end <= start) end = start + 1;
  double a = start / 256.0, b = end / 256.0;
  auto at = [&](double t) { return t <= a ? c1 : t >= b ? c2 : blend(c1, c2, (t - a) / (b - a)); };
  QGradientStops stops;
  for (double t : {0.0, a, b, 1.0}) {
    t = std::clamp(t, 0.0, 1.0);
    if (stops.isEmpty() || t > stops.back().first) stops.append({t, toQColor(at(t))});
  }
  return stops;
}

QGradientStops threeStops(VectorColor c1, VectorColor c2, VectorColor c3) {
  return {{0.0, toQColor(c1)}, {0.5, toQColor(c2)}, {1.0, toQColor(c3)}};
}

Qt::PenCapStyle qtCap(VectorEngine::Cap cap) {
  switch (cap) {
    case VectorEngine::CapSquare: return Qt::SquareCap;
    case VectorEngine::CapRound: return Qt::RoundCap;
    default: return Qt::FlatCap;
  }
}

Qt::PenJoinStyle qtJoin(VectorEngine::Join join) {
  switch (join) {
    case VectorEngine::JoinMiter:
    case VectorEngine::JoinMiterRound: return Qt::MiterJoin;
    case VectorEngine::JoinMiterRevert: return Qt::SvgMiterJoin;
    case VectorEngine::JoinRound: return Qt::RoundJoin;
    default: return Qt::BevelJoin;
  }
}

QPainter::CompositionMode qtComposition(VectorEngine::Blend mode) {
  using B = VectorEngine::Blend;
  switch (mode) {
    case B::Clear: return QPainter::CompositionMode_Clear;
    case B::Src: return QPainter::CompositionMode_Source;
    case B::Dst: return QPainter::CompositionMode_Destination;
    case B::DstOver: return QPainter::CompositionMode_DestinationOver;
    case B::SrcIn: return QPainter::CompositionMode_SourceIn;
    case B::DstIn: return QPainter::CompositionMode_DestinationIn;
    case B::SrcOut: return QPainter::CompositionMode_SourceOut;
    case B::DstOut: return QPainter::CompositionMode_DestinationOut;
    case B::SrcAtop: return QPainter::CompositionMode_SourceAtop;
    case B::DstAtop: return QPainter::CompositionMode_DestinationAtop;
    case B::Xor: return QPainter::CompositionMode_Xor;
    case B::Plus: return QPainter::CompositionMode_Plus;
    case B::Multiply: return QPainter::CompositionMode_Multiply;
    case B::Screen: return QPainter::CompositionMode_Screen;
    case B::Overlay: return QPainter::CompositionMode_Overlay;
    case B::Darken: return QPainter::CompositionMode_Darken;
    case B::Lighten: return QPainter::CompositionMode_Lighten;
    case B::ColorDodge: return QPainter::CompositionMode_ColorDodge;
    case B::ColorBurn: return QPainter::CompositionMode_ColorBurn;
    case B::HardLight: return QPainter::CompositionMode_HardLight;
    case B::SoftLight: return QPainter::CompositionMode_SoftLight;
    case B::Difference: return QPainter::CompositionMode_Difference;
    case B::Exclusion: return QPainter::CompositionMode_Exclusion;
    // Minus and contrast have no counterpart in the painter.
    default: return QPainter::CompositionMode_SourceOver;
  }
}

}  // namespace

std::unique_ptr<VectorEngine> NewVectorEngine() { return std::make_unique<QtVectorEngine>(); }

namespace {

// The memory that the passes kept by all engines hold together: a cache,
// far more than the figures of the items a page shows; a pass beyond it is
// drawn afresh each time.
constexpr std::int64_t kKeptPassBytes = std::int64_t{32} << 20;
std::atomic<std::int64_t> keptPassBytes{0};

// What a path's elements hold, and what the data shared behind a path, a
// brush and a pen holds at most beside them.
constexpr std::int64_t kSharedDataBytes = 256;
std::int64_t HeldBytes(const QPainterPath& path) {
  return kSharedDataBytes + std::int64_t{path.elementCount()} * std::int64_t{sizeof(QPainterPath::Element)};
}
std::int64_t HeldBytes(const QtVectorAttributes& a) {
  const auto stops = std::int64_t{a.line_.stops.size() + a.fill_.stops.size()};
  return std::int64_t{sizeof a} + HeldBytes(a.path_.Path()) + stops * std::int64_t{sizeof(QGradientStop)};
}

}  // namespace

// A pass as the engine drew it: its state before and after, its figures,
// and the bytes it holds of what the engines may keep.
struct QtVectorEngine::KeptPass {
  QtVectorAttributes before;
  // None when the pass leaves the state as it found it.
  std::optional<QtVectorAttributes> after;
  std::vector<std::pair<QPainterPath, PathFigure>> figures;
  std::int64_t bytes = 0;

  ~KeptPass() { keptPassBytes -= bytes; }
  // False, holding nothing more, when the engines may keep no more.
  bool Hold(std::int64_t more) {
    if (keptPassBytes.fetch_add(more) + more > kKeptPassBytes) {
      keptPassBytes -= more;
      return false;
    }
    bytes += more;
    return true;
  }
};

QtVectorEngine::QtVectorEngine() = default;
QtVectorEngine::~QtVectorEngine() = default;

void QtVectorEngine::Unkept() {
  if (!keeping_) return;
  keeping_.reset();
  unkept_ = true;
}

void QtVectorEngine::KeepPass() {
  kept_.reset();
  if (unkept_) return;
  keeping_ = std::make_unique<KeptPass>();
  keeping_->before = Attributes();
  if (!keeping_->Hold(std::int64_t{sizeof(KeptPass)} + HeldBytes(keeping_->before))) Unkept();
}

void QtVectorEngine::KeepFigure(const QPainterPath& path, PathFigure figure) {
  const auto stops = [](const std::optional<QBrush>& brush) {
    const QGradient* g = brush ? brush->gradient() : nullptr;
    return g ? std::int64_t{g->stops().size()} * std::int64_t{sizeof(QGradientStop)} : 0;
  };
  const std::int64_t bytes = std::int64_t{sizeof(std::pair<QPainterPath, PathFigure>)} + HeldBytes(path) +
                             stops(figure.fill) + (figure.stroke ? stops(figure.stroke->brush()) : 0);
  if (!keeping_->Hold(bytes)) {
    Unkept();
    return;
  }
  keeping_->figures.emplace_back(path, std::move(figure));
}

void QtVectorEngine::EndKeptPass(bool whole) {
  if (!whole || !keeping_) {
    Unkept();
    return;
  }
  if (keeping_->before == Attributes()) {
    // The same state, now sharing its data with the engine's and the
    // figures': a pass drawn again compares it over the same memory.
    keeping_->before = Attributes();
    kept_ = std::move(keeping_);
    return;
  }
  keeping_->after = Attributes();
  if (keeping_->Hold(HeldBytes(*keeping_->after))) kept_ = std::move(keeping_);
  else Unkept();
}

bool QtVectorEngine::DrawKeptPass() {
  if (!kept_ || !(kept_->before == Attributes())) return false;
  for (const auto& [path, figure] : kept_->figures) PaintFigure(path, figure);
  // The figures set their blend modes in turn.
  if (kept_->after) Attributes() = *kept_->after;
  else blend_ = kept_->before.blend_;
  return true;
}

void QtVectorEngine::ForgetKeptPass() {
  keeping_.reset();
  kept_.reset();
  unkept_ = false;
}

void QtVectorEngine::Attach(TBitmap& bitmap) {
  ForgetKeptPass();
  target_ = &bitmap;
  view_ = QImage();
  matrix_.reset();
  lineWidth_ = 1;
  line_ = SolidInk({0, 0, 0, 255});
  fill_ = SolidInk({255, 255, 255, 255});
  alignX_ = AlignLeft;
  alignY_ = AlignBottom;
  cap_ = CapRound;
  join_ = JoinRound;
  flipText_ = false;
  filter_ = Filter::Bilinear;
  resample_ = Resample::Never;
  masterAlpha_ = 1;
  gamma_ = 1;
  blend_ = Blend::Alpha;
}

QImage& QtVectorEngine::View() {
  if (!target_ || target_->Empty()) {
    view_ = QImage();
    return view_;
  }
  QImage& image = target_->PixelStore().image;
  // bits() separates the pixels from any copy shared for showing.
  uchar* bits = image.bits();
  if (view_.isNull() || view_.constBits() != bits || view_.size() != image.size() || view_.format() != image.format())
    view_ = QImage(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
  return view_;
}

// The painter a drawing shares, begun on the first figure over the view
// that engine draws on.
struct VectorDrawing::Painter {
  const TBitmap* bitmap = nullptr;
  QImage view;
  QPainter painter;
};

namespace {

// The innermost drawing in progress on this thread.
thread_local VectorDrawing::Painter* openDrawing = nullptr;

}  // namespace

VectorDrawing::VectorDrawing(TBitmap& bitmap) : painter_(std::make_unique<Painter>()), outer_(openDrawing) {
  painter_->bitmap = &bitmap;
  openDrawing = painter_.get();
}

VectorDrawing::~VectorDrawing() {
  openDrawing = outer_;
  if (painter_->painter.isActive()) painter_->painter.end();
}

QPainter* QtVectorEngine::SharedPainter(const QImage& view) {
  VectorDrawing::Painter* drawing = openDrawing;
  if (!drawing || drawing->bitmap != target_) return nullptr;
  QPainter& painter = drawing->painter;
  // The pixels moved (the bitmap was resized or separated from a copy):
  // the painter starts again on where they are now.
  if (painter.isActive() && (drawing->view.constBits() != view.constBits() || drawing->view.size() != view.size() ||
                             drawing->view.format() != view.format()))
    painter.end();
  if (!painter.isActive()) {
    drawing->view =
        QImage(const_cast<uchar*>(view.constBits()), view.width(), view.height(), view.bytesPerLine(), view.format());
    if (!painter.begin(&drawing->view)) return nullptr;
  }
  return &painter;
}

std::int64_t QtVectorEngine::DevicePixels(const QRectF& bounds) const {
  if (!target_ || target_->Empty()) return 0;
  const double width = target_->Width(), height = target_->Height();
  const QRectF r = bounds.normalized();
  const double sides[] = {r.left(), r.top(), r.right(), r.bottom()};
  // Bounds beyond the range of numbers may cover the whole picture.
  if (std::any_of(std::begin(sides), std::end(sides), [](double v) { return std::isnan(v); }))
    return static_cast<std::int64_t>(width * height);
  const double left = std::max(std::floor(r.left()), 0.0), right = std::min(std::ceil(r.right()), width);
  const double top = std::max(std::floor(r.top()), 0.0), bottom = std::min(std::ceil(r.bottom()), height);
  if (right <= left || bottom <= top) return 0;
  return static_cast<std::int64_t>(right - left) * static_cast<std::int64_t>(bottom - top);
}

bool QtVectorEngine::AdmitDevice(const QRectF& bounds) const { return Admit(DevicePixels(bounds)); }

QPainter* QtVectorEngine::FigurePainter(const Figure& figure, std::optional<QPainter>& own) {
  QImage& view = View();
  if (view.isNull()) return nullptr;
  QPainter* painter = SharedPainter(view);
  if (!painter) painter = &own.emplace(&view);
  // A shared painter keeps the state of the figure before: only what
  // differs is set, as every change makes the painter prepare its fills
  // again.
  if (painter->worldTransform() != figure.matrix) painter->setTransform(figure.matrix);
  if (painter->opacity() != figure.opacity) painter->setOpacity(figure.opacity);
  if (painter->testRenderHint(QPainter::SmoothPixmapTransform) != figure.smooth)
    painter->setRenderHint(QPainter::SmoothPixmapTransform, figure.smooth);
  if (!painter->testRenderHint(QPainter::Antialiasing)) painter->setRenderHint(QPainter::Antialiasing);
  const QPainter::CompositionMode mode = qtComposition(blend_);
  if (painter->compositionMode() != mode) painter->setCompositionMode(mode);
  return painter;
}

// Transformations.

void QtVectorEngine::Viewport(double wx1, double wy1, double wx2, double wy2, double sx1, double sy1, double sx2,
                              double sy2, ViewportOption option) {
  constexpr double kEpsilon = 1e-30;
  double ww = wx2 - wx1, wh = wy2 - wy1, dw = sx2 - sx1, dh = sy2 - sy1;
  QTransform fit;
  if (std::abs(ww) < kEpsilon || std::abs(wh) < kEpsilon || std::abs(dw) < kEpsilon || std::abs(dh) < kEpsilon) {
    fit = QTransform::fromTranslate(sx1 - wx1, sy1 - wy1);
  } else {
    double s = std::min(dw / ww, dh / wh);
    double alignX = option == ViewportOption::XMidYMid ? 0.5 : 0.0, alignY = 0.5;
    // The world's corner moved to the origin, scaled, and moved to its
    // place on the screen.
    const double dx = sx1 + (dw - ww * s) * alignX, dy = sy1 + (dh - wh * s) * alignY;
    fit = QTransform(s, 0, 0, s, -wx1 * s + dx, -wy1 * s + dy);
  }
  matrix_ *= fit;
}

void QtVectorEngine::Translate(double x, double y) { matrix_ *= QTransform::fromTranslate(x, y); }

void QtVectorEngine::Rotate(double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  matrix_ *= QTransform(c, s, -s, c, 0, 0);
}

void QtVectorEngine::Scale(double sx, double sy) { matrix_ *= QTransform::fromScale(sx, sy); }

void QtVectorEngine::Skew(double sx, double sy) { matrix_ *= QTransform(1, std::tan(sy), std::tan(sx), 1, 0, 0); }

void QtVectorEngine::Affine(double m0, double m1, double m2, double m3, double m4, double m5) {
  matrix_ *= QTransform(m0, m1, m2, m3, m4, m5);
}

void QtVectorEngine::ScreenToWorld(double& x, double& y) const {
  if (!matrix_.isInvertible()) {
    // Everything collapses onto a line or a point: no world point belongs
    // to a device point.
    x = y = std::nan("");
    return;
  }
  matrix_.inverted().map(x, y, &x, &y);
}

bool QtVectorEngine::Drawable() const {
  // A matrix without inverse flattens every figure to nothing; one beyond
  // the range of numbers draws nothing that can be seen.
  const double m[] = {matrix_.m11(), matrix_.m12(), matrix_.m21(), matrix_.m22(), matrix_.dx(), matrix_.dy()};
  return matrix_.isInvertible() && std::all_of(std::begin(m), std::end(m), [](double v) { return std::isfinite(v); });
}

double QtVectorEngine::WorldToScreen(double v) const {
  QPointF d = matrix_.map(QPointF(v, v)) - matrix_.map(QPointF(0, 0));
  return std::hypot(d.x(), d.y()) * kHalfSqrt2;
}

// Colours and gradients.

void QtVectorEngine::ClearAll(VectorColor colour) {
  Unkept();  // only figures are kept
  if (!target_ || target_->Empty() || !Admit(std::int64_t{target_->Width()} * target_->Height())) return;
  const int bpp = target_->BytesPerPixel();
  for (int y = 0; y < target_->Height(); ++y) {
    std::uint8_t* p = target_->ScanLine(y);
    for (int x = 0; x < target_->Width(); ++x, p += bpp) {
      p[0] = colour.b;
      p[1] = colour.g;
      p[2] = colour.r;
      if (bpp == 4) p[3] = colour.a;
    }
  }
}

QtVectorEngine::Ink QtVectorEngine::SolidInk(VectorColor colour) {
  Ink ink;
  ink.colour = colour;
  return ink;
}

QBrush QtVectorEngine::Brush(const Ink& ink, const QTransform& painterMatrix) {
  if (ink.kind == Ink::Solid) return QBrush(toQColor(ink.colour));
  const QTransform& g = ink.toDevice;
  bool finite = std::isfinite(ink.d1) && std::isfinite(ink.d2) && std::isfinite(g.m11()) && std::isfinite(g.m12()) &&
                std::isfinite(g.m21()) && std::isfinite(g.m22()) && std::isfinite(g.dx()) && std::isfinite(g.dy());
  // A gradient set under a matrix beyond the range of numbers has no
  // ramp to show: its solid colour stands in.
  if (!finite) return QBrush(toQColor(ink.colour));
  QBrush brush;
  if (ink.kind == Ink::Linear) {
    QLinearGradient g(ink.d1, 0, ink.d2, 0);
    g.setStops(ink.stops);
    brush = QBrush(g);
  } else {
    QRadialGradient g(QPointF(0, 0), ink.d2);
    g.setStops(ink.stops);
    brush = QBrush(g);
  }
  // The gradient stays where it was set on the device, whatever the
  // painter's matrix now is.
  brush.setTransform(ink.toDevice * painterMatrix.inverted());
  return brush;
}

void QtVectorEngine::FillLinearGradient(double x1, double y1, double x2, double y2, VectorColor c1, VectorColor c2,
                                        double profile) {
  Ink ink;
  ink.kind = Ink::Linear;
  ink.stops = rampStops(c1, c2, profile, 127);
  double angle = std::atan2(y2 - y1, x2 - x1);
  ink.toDevice = QTransform().rotateRadians(angle) * QTransform::fromTranslate(x1, y1) * matrix_;
  ink.d2 = std::hypot(x2 - x1, y2 - y1);
  fill_ = ink;
}

void QtVectorEngine::SetRadial(Ink& ink, double x, double y, double r, QGradientStops stops) {
  ink = SolidInk({0, 0, 0, 255});
  ink.kind = Ink::Radial;
  ink.stops = std::move(stops);
  MoveRadial(ink, x, y, r);
}

void QtVectorEngine::MoveRadial(Ink& ink, double x, double y, double r) {
  QPointF centre = matrix_.map(QPointF(x, y));
  ink.toDevice = QTransform::fromTranslate(centre.x(), centre.y());
  ink.d1 = 0;
  ink.d2 = WorldToScreen(r);
}

void QtVectorEngine::LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, double profile) {
  SetRadial(line_, x, y, r, rampStops(c1, c2, profile, 128));
}

void QtVectorEngine::LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) {
  SetRadial(line_, x, y, r, threeStops(c1, c2, c3));
}

void QtVectorEngine::FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, double profile) {
  SetRadial(fill_, x, y, r, rampStops(c1, c2, profile, 127));
}

void QtVectorEngine::FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) {
  SetRadial(fill_, x, y, r, threeStops(c1, c2, c3));
}

// Paths and shapes.

void QtVectorEngine::DrawPath(DrawPathFlag flag) {
  bool fill = flag != DrawPathFlag::StrokeOnly;
  const Ink& fillInk = flag == DrawPathFlag::FillWithLineColor ? line_ : fill_;
  bool stroke = flag == DrawPathFlag::FillAndStroke || flag == DrawPathFlag::StrokeOnly;
  fill = fill && fillInk.Visible();
  stroke = stroke && line_.Visible() && lineWidth_ > 0;
  if ((!fill && !stroke) || !Drawable()) return;
  // The rule is set on the engine's own path, so that drawing it copies
  // nothing; a picture clipped by the path sets its own.
  path_.SetFillRule(evenOdd_ ? Qt::OddEvenFill : Qt::WindingFill);
  const QPainterPath& path = path_.Path();
  QRectF bounds = matrix_.mapRect(path.controlPointRect());
  // A stroke reaches half its width beyond the path, a mitred corner up to
  // the miter limit times that; the widest stretch of the matrix is at
  // most the root of its squares.
  const double stretch = std::hypot(matrix_.m11(), matrix_.m12(), std::hypot(matrix_.m21(), matrix_.m22()));
  const double reach = (stroke ? lineWidth_ * stretch * kMiterLimit / 2 : 0) + 1;
  PathFigure figure{.figure = {matrix_, masterAlpha_}, .blend = blend_};
  figure.pixels = DevicePixels(bounds.adjusted(-reach, -reach, reach, reach));
  if (figure.pixels <= 0) return;
  if (fill) figure.fill = Brush(fillInk, matrix_);
  if (stroke) {
    figure.stroke.emplace(Brush(line_, matrix_), lineWidth_, Qt::SolidLine, qtCap(cap_), qtJoin(join_));
    figure.stroke->setCosmetic(false);
    figure.stroke->setMiterLimit(kMiterLimit);
  }
  PaintFigure(path, figure);
  if (keeping_) KeepFigure(path, std::move(figure));
}

void QtVectorEngine::PaintFigure(const QPainterPath& path, const PathFigure& figure) {
  if (!Admit(figure.pixels)) return;
  blend_ = figure.blend;
  Painted(figure.figure, [&](QPainter& painter) {
    if (figure.fill) painter.fillPath(path, *figure.fill);
    if (figure.stroke) painter.strokePath(path, *figure.stroke);
  });
}

void QtVectorEngine::Line(double x1, double y1, double x2, double y2) {
  const double xy[] = {x1, y1, x2, y2};
  Polyline(xy);
}

void QtVectorEngine::Triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
  const double xy[] = {x1, y1, x2, y2, x3, y3};
  Polygon(xy);
}

void QtVectorEngine::Rectangle(double x1, double y1, double x2, double y2) {
  const double xy[] = {x1, y1, x2, y1, x2, y2, x1, y2};
  Polygon(xy);
}

void QtVectorEngine::RoundedRect(double x1, double y1, double x2, double y2, double r) {
  RoundedRect(x1, y1, x2, y2, r, r, r, r);
}

void QtVectorEngine::RoundedRect(double x1, double y1, double x2, double y2, double rx, double ry) {
  RoundedRect(x1, y1, x2, y2, rx, ry, rx, ry);
}

void QtVectorEngine::RoundedRect(double x1, double y1, double x2, double y2, double rxBottom, double ryBottom,
                                 double rxTop, double ryTop) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Radii never exceed half a side.
  double w = (x2 - x1) / 2, h = (y2 - y1) / 2;
  double rxb = std::min(std::abs(rxBottom), w), ryb = std::min(std::abs(ryBottom), h);
  double rxt = std::min(std::abs(rxTop), w), ryt = std::min(std::abs(ryTop), h);
  constexpr double kQuarter = std::numbers::pi / 2;
  path_.Clear();
  path_.EllipticArc({x1 + rxb, y1 + ryb}, rxb, ryb, 2 * kQuarter, kQuarter);
  path_.EllipticArc({x2 - rxb, y1 + ryb}, rxb, ryb, 3 * kQuarter, kQuarter, true);
  path_.EllipticArc({x2 - rxt, y2 - ryt}, rxt, ryt, 0, kQuarter, true);
  path_.EllipticArc({x1 + rxt, y2 - ryt}, rxt, ryt, kQuarter, kQuarter, true);
  path_.Close();
  DrawPath(DrawPathFlag::FillAndStroke);
}

void QtVectorEngine::Ellipse(double cx, double cy, double rx, double ry) {
  path_.Clear();
  path_.EllipticArc({cx, cy}, rx, ry, 0, 2 * std::numbers::pi);
  path_.Close();
  DrawPath(DrawPathFlag::FillAndStroke);
}

void QtVectorEngine::Arc(double cx, double cy, double rx, double ry, double start, double sweep) {
  path_.Clear();
  // More than a whole turn draws the whole ellipse.
  sweep = std::clamp(sweep, -2 * std::numbers::pi, 2 * std::numbers::pi);
  path_.EllipticArc({cx, cy}, rx, ry, start, sweep);
  DrawPath(DrawPathFlag::StrokeOnly);
}

void QtVectorEngine::Star(double cx, double cy, double r1, double r2, double startAngle, int numRays) {
  path_.Clear();
  numRays = std::min(numRays, limits::kStarRays);
  double step = numRays > 0 ? std::numbers::pi / numRays : 0, a = startAngle;
  for (int i = 0; i < numRays; ++i) {
    QPointF outer(cx + std::cos(a) * r2, cy + std::sin(a) * r2);
    if (i == 0) path_.MoveTo(outer);
    else path_.LineTo(outer);
    a += step;
    path_.LineTo({cx + std::cos(a) * r1, cy + std::sin(a) * r1});
    a += step;
  }
  path_.Close();
  DrawPath(DrawPathFlag::FillAndStroke);
}

void QtVectorEngine::Curve(double x1, double y1, double x2, double y2, double x3, double y3) {
  path_.Clear();
  path_.MoveTo({x1, y1});
  path_.QuadTo({x2, y2}, {x3, y3});
  DrawPath(DrawPathFlag::StrokeOnly);
}

void QtVectorEngine::Curve(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  path_.Clear();
  path_.MoveTo({x1, y1});
  path_.CubicTo({x2, y2}, {x3, y3}, {x4, y4});
  DrawPath(DrawPathFlag::StrokeOnly);
}

void QtVectorEngine::NewFigure(std::span<const double> xy) {
  path_.Clear();
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
    if (i == 0) path_.MoveTo({xy[0], xy[1]});
    else path_.LineTo({xy[i], xy[i + 1]});
  }
}

void QtVectorEngine::Polygon(std::span<const double> xy) {
  NewFigure(xy);
  path_.Close();
  DrawPath(DrawPathFlag::FillAndStroke);
}

void QtVectorEngine::Polyline(std::span<const double> xy) {
  NewFigure(xy);
  DrawPath(DrawPathFlag::StrokeOnly);
}

void QtVectorEngine::QuadricCurveRel(double dx, double dy) { path_.SmoothQuadTo(path_.Current() + QPointF(dx, dy)); }

void QtVectorEngine::QuadricCurveRel(double dxCtrl, double dyCtrl, double dx, double dy) {
  QPointF here = path_.Current();
  path_.QuadTo(here + QPointF(dxCtrl, dyCtrl), here + QPointF(dx, dy));
}

void QtVectorEngine::CubicCurveRel(double dxCtrl2, double dyCtrl2, double dx, double dy) {
  QPointF here = path_.Current();
  path_.SmoothCubicTo(here + QPointF(dxCtrl2, dyCtrl2), here + QPointF(dx, dy));
}

void QtVectorEngine::CubicCurveRel(double dxCtrl1, double dyCtrl1, double dxCtrl2, double dyCtrl2, double dx,
                                   double dy) {
  QPointF here = path_.Current();
  path_.CubicTo(here + QPointF(dxCtrl1, dyCtrl1), here + QPointF(dxCtrl2, dyCtrl2), here + QPointF(dx, dy));
}

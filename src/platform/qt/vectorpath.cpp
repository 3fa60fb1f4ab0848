/*
 * Builds the engine's current path on a QPainterPath and records what the next command continues
 * from. Each command appends elements and then calls Continue. Continue stores the control point
 * that the smooth curve forms mirror (set only by QuadTo and CubicTo), whether the figure was just
 * closed, and a fresh stamp. ArcTo and EllipticArc turn elliptic arcs into cubic pieces through
 * addArcPieces. Equality takes equal stamps as copies and otherwise compares the elements one by
 * one.
 */
#include "platform/qt/vectorpath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A point of the ellipse turned by `phi` at parameter `t`, and its
// derivative.
QPointF ellipsePoint(QPointF c, double rx, double ry, double phi, double t) {
  // The point on the axis-aligned ellipse, turned by phi about the centre c.
  double x = rx * std::cos(t), y = ry * std::sin(t);
  return {c.x() + x * std::cos(phi) - y * std::sin(phi), c.y() + x * std::sin(phi) + y * std::cos(phi)};
}

QPointF ellipseTangent(double rx, double ry, double phi, double t) {
  // The derivative with respect to t, turned by phi; no centre is added.
  double x = -rx * std::sin(t), y = ry * std::cos(t);
  return {x * std::cos(phi) - y * std::sin(phi), x * std::sin(phi) + y * std::cos(phi)};
}

// Cubic pieces of at most a quarter turn each.
void addArcPieces(QPainterPath& path, QPointF c, double rx, double ry, double phi, double t1, double dt) {
  // The 1e-9 keeps an exact quarter turn from rounding up to two pieces. For example, dt = pi
  // gives 2 pieces of pi/2.
  int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(dt) / (kPi / 2) - 1e-9)));
  double step = dt / pieces;
  // The control length of the cubic arc approximation: a step of pi/2 gives k = 4/3 * tan(pi/8),
  // about 0.5523.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    double a = t1 + step * i, b = a + step;
    QPointF p1 = ellipsePoint(c, rx, ry, phi, a), p2 = ellipsePoint(c, rx, ry, phi, b);
    path.cubicTo(p1 + k * ellipseTangent(rx, ry, phi, a), p2 - k * ellipseTangent(rx, ry, phi, b), p2);
  }
}

double vectorAngle(double ux, double uy, double vx, double vy) {
  // The signed angle from u to v, in (-pi, pi].
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

}  // namespace

void VectorPath::Clear() {
  // Keeps the elements' memory for the next figure.
  path_.clear();
  Continue(std::nullopt);
}

void VectorPath::MoveTo(QPointF p) {
  path_.moveTo(p);
  Continue(std::nullopt);
}

void VectorPath::LineTo(QPointF p) {
  path_.lineTo(p);
  Continue(std::nullopt);
}

void VectorPath::QuadTo(QPointF ctrl, QPointF p) {
  path_.quadTo(ctrl, p);
  Continue(ctrl);
}

QPointF VectorPath::MirroredControl() const {
  QPointF here = Current();
  // The current point is reflected through the last control. For example, here (10,0) and a last
  // control of (8,2) give (12,-2).
  return lastControl_ ? 2 * here - *lastControl_ : here;
}

void VectorPath::SmoothQuadTo(QPointF p) { QuadTo(MirroredControl(), p); }

void VectorPath::CubicTo(QPointF ctrl1, QPointF ctrl2, QPointF p) {
  path_.cubicTo(ctrl1, ctrl2, p);
  Continue(ctrl2);
}

void VectorPath::SmoothCubicTo(QPointF ctrl2, QPointF p) { CubicTo(MirroredControl(), ctrl2, p); }

void VectorPath::ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, QPointF p) {
  QPointF from = Current();
  rx = std::abs(rx);
  ry = std::abs(ry);
  // An arc whose end points coincide draws nothing, and one with a zero radius becomes a straight
  // line.
  if (from == p) return;
  if (rx == 0 || ry == 0) {
    LineTo(p);
    return;
  }
  // The centre from the end points, as the SVG path language defines it.
  double c = std::cos(angle), s = std::sin(angle);
  double hx = (from.x() - p.x()) / 2, hy = (from.y() - p.y()) / 2;
  // Half the chord, turned into the ellipse's unrotated frame.
  double x1 = c * hx + s * hy, y1 = -s * hx + c * hy;
  double grow = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  // When grow exceeds 1, the radii cannot span the chord. Both are scaled by sqrt(grow) so the
  // ellipse just reaches, and num then comes out near 0, which the max below keeps from going
  // negative.
  if (grow > 1) {
    rx *= std::sqrt(grow);
    ry *= std::sqrt(grow);
  }
  double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // The sign picks which of the two possible centres is used.
  double coef = std::sqrt(std::max(0.0, num / den)) * (largeArc == sweep ? -1 : 1);
  double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
  QPointF centre(c * cx1 - s * cy1 + (from.x() + p.x()) / 2, s * cx1 + c * cy1 + (from.y() + p.y()) / 2);
  double t1 = vectorAngle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double dt = vectorAngle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  // dt is forced to the sweep's direction: positive when sweep is set, negative otherwise.
  if (!sweep && dt > 0) dt -= 2 * kPi;
  if (sweep && dt < 0) dt += 2 * kPi;
  addArcPieces(path_, centre, rx, ry, angle, t1, dt);
  Continue(std::nullopt);
}

void VectorPath::EllipticArc(QPointF centre, double rx, double ry, double start, double sweep, bool join) {
  QPointF first = ellipsePoint(centre, rx, ry, 0, start);
  if (join) path_.lineTo(first);
  else path_.moveTo(first);
  // The ellipse here is never turned, so phi is 0.
  addArcPieces(path_, centre, rx, ry, 0, start, sweep);
  Continue(std::nullopt);
}

void VectorPath::Close() {
  path_.closeSubpath();
  Continue(std::nullopt, true);
}

std::uint64_t VectorPath::NextStamp() {
  static std::atomic<std::uint64_t> last{0};
  // fetch_add hands each caller a distinct value, and the counter starts at 1 after the first
  // call.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool operator==(const VectorPath& a, const VectorPath& b) {
  // Equal stamps mean one path was copied from the other with no change since, so the element walk
  // is skipped.
  if (a.stamp_ == b.stamp_) return true;
  const QPainterPath &p = a.path_, &q = b.path_;
  const int count = p.elementCount();
  if (count != q.elementCount() || p.fillRule() != q.fillRule() || a.lastControl_ != b.lastControl_ ||
      a.closed_ != b.closed_)
    return false;
  for (int i = 0; i < count; ++i) {
    const QPainterPath::Element &e = p.elementAt(i), &f = q.elementAt(i);
    // Coordinates must match exactly; nearby values count as different.
    if (e.type != f.type || e.x != f.x || e.y != f.y) return false;
  }
  return true;
}

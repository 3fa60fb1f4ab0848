#pragma once
// Inside the platform layer only: the current path of the vector engine, in
// world units. Relative commands count from the current point (the start
// of a closed figure after a close); the one-point curve forms mirror the
// previous curve's last control point, or start at the current point when
// the previous command drew no curve.
#include <QPainterPath>
#include <QPointF>

#include <cstdint>
#include <optional>

class VectorPath {
public:
  void Clear();
  QPointF Current() const { return path_.currentPosition(); }
  const QPainterPath& Path() const { return path_; }
  void SetFillRule(Qt::FillRule rule) {
    path_.setFillRule(rule);
    stamp_ = NextStamp();
  }

  void MoveTo(QPointF p);
  void LineTo(QPointF p);
  void QuadTo(QPointF ctrl, QPointF p);
  // The control point mirrored from the previous curve.
  void SmoothQuadTo(QPointF p);
  void CubicTo(QPointF ctrl1, QPointF ctrl2, QPointF p);
  void SmoothCubicTo(QPointF ctrl2, QPointF p);
  // The SVG elliptic arc from the current point to `p`; `angle` in radians.
  void ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, QPointF p);
  // The part of the ellipse from angle `start` over `sweep` (radians,
  // positive clockwise on the picture): a new figure, or with `join` a
  // line from the current point to its start and on along it.
  void EllipticArc(QPointF centre, double rx, double ry, double start, double sweep, bool join = false);
  void Close();

  // Exactly the same elements, fill rule, last control point and close.
  friend bool operator==(const VectorPath& a, const VectorPath& b);

private:
  QPointF MirroredControl() const;

  // Sets what the next command continues from: the control point that
  // the one-point curve forms mirror, and whether the figure was just
  // closed (the painter path then starts the next segment at the figure's
  // start, which its elements do not show).
  void Continue(std::optional<QPointF> control, bool closed = false) {
    lastControl_ = control;
    closed_ = closed;
    stamp_ = NextStamp();
  }
  // A number no path had before.
  static std::uint64_t NextStamp();

  QPainterPath path_;
  std::optional<QPointF> lastControl_;
  bool closed_ = false;
  // Set anew by every change: paths of the same stamp are copies of one.
  std::uint64_t stamp_ = NextStamp();
};

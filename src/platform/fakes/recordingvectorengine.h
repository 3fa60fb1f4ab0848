/*
 * Declares a VectorEngine whose overrides draw nothing: each one hands its name and arguments to
 * the private Record template, which appends one formatted line to calls. Overloads that share a
 * name, such as the two Curve forms, log under that one name and are told apart only by how many
 * fields follow it.
 */
#pragma once
// A vector engine for tests: draws nothing and writes every call as one
// line: the call's name and its arguments separated by blanks, numbers in
// the shortest form that reads back ("Translate 100 -50"), colours as
// "r,g,b,a", flags as 0 or 1, enumerations as their numbers, pictures as
// "WxH" and a missing source part as "-". ScreenToWorld is not recorded
// and leaves the point as it is.
#include <string>
#include <vector>

#include "platform/vectorengine.h"

class RecordingVectorEngine : public VectorEngine {
public:
  // Holds one line per call in the order received. The engine only appends to it, so a test clears
  // it itself between checks.
  std::vector<std::string> calls;

  // Logs only the size, as in "Attach 640x480"; the bitmap is not kept.
  void Attach(TBitmap& bitmap) override;
  void ResetTransformations() override;
  // Logs the eight coordinates and then the option's name; any option other than XMidYMid is
  // written as XMinYMid.
  void Viewport(double wx1, double wy1, double wx2, double wy2, double sx1, double sy1, double sx2, double sy2,
                ViewportOption option) override;
  void Translate(double x, double y) override;
  void Rotate(double radians) override;
  void Scale(double sx, double sy) override;
  void Skew(double sx, double sy) override;
  void Affine(double m0, double m1, double m2, double m3, double m4, double m5) override;
  void ScreenToWorld(double&, double&) const override {}
  void MasterAlpha(double alpha) override;
  void AntiAliasGamma(double gamma) override;
  // Logs only the colour; nothing is cleared, since nothing is drawn.
  void ClearAll(VectorColor colour) override;
  void LineColor(VectorColor colour) override;
  void FillColor(VectorColor colour) override;
  void NoLine() override;
  void NoFill() override;
  void LineWidth(double width) override;
  // Cap, Join, Blend, Align, DrawPathFlag, Filter and Resample are all logged as their integer
  // values.
  void LineCap(Cap cap) override;
  void LineJoin(Join join) override;
  void FillEvenOdd(bool evenOdd) override;
  void BlendMode(Blend mode) override;
  void FillLinearGradient(double x1, double y1, double x2, double y2, VectorColor c1, VectorColor c2,
                          double profile) override;
  // Logs 3 fields. The longer forms log 6, ending either in a profile number or in a third
  // "r,g,b,a" colour.
  void LineRadialGradient(double x, double y, double r) override;
  void LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, double profile) override;
  void LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) override;
  void FillRadialGradient(double x, double y, double r) override;
  void FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, double profile) override;
  void FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) override;
  // Logs six fields after the name: face, height, bold, italic, cache and angle.
  void Font(const std::string& face, double height, bool bold, bool italic, FontCache cache,
            double angleRadians) override;
  // Both alignments are logged as integers, horizontal first.
  void TextAlignment(Align alignX, Align alignY) override;
  void FlipText(bool flip) override;
  void Text(double x, double y, std::string_view text, bool roundOff, double ddx, double ddy) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Triangle(double x1, double y1, double x2, double y2, double x3, double y3) override;
  void Rectangle(double x1, double y1, double x2, double y2) override;
  // The three forms log 5, 6 or 8 numbers after the name.
  void RoundedRect(double x1, double y1, double x2, double y2, double r) override;
  void RoundedRect(double x1, double y1, double x2, double y2, double rx, double ry) override;
  void RoundedRect(double x1, double y1, double x2, double y2, double rxBottom, double ryBottom, double rxTop,
                   double ryTop) override;
  void Ellipse(double cx, double cy, double rx, double ry) override;
  void Arc(double cx, double cy, double rx, double ry, double start, double sweep) override;
  void Star(double cx, double cy, double r1, double r2, double startAngle, int numRays) override;
  void Curve(double x1, double y1, double x2, double y2, double x3, double y3) override;
  void Curve(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) override;
  // The whole xy list is one comma-joined field, or "-" when it is empty.
  void Polygon(std::span<const double> xy) override;
  void Polyline(std::span<const double> xy) override;
  void ResetPath() override;
  void MoveTo(double x, double y) override;
  void MoveRel(double dx, double dy) override;
  void LineTo(double x, double y) override;
  void LineRel(double dx, double dy) override;
  void HorLineTo(double x) override;
  void HorLineRel(double dx) override;
  void VerLineTo(double y) override;
  void VerLineRel(double dy) override;
  void ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y) override;
  void ArcRel(double rx, double ry, double angle, bool largeArc, bool sweep, double dx, double dy) override;
  // The two QuadricCurveTo forms log 2 or 4 numbers; the paired Rel and CubicCurve forms likewise
  // differ by two numbers.
  void QuadricCurveTo(double x, double y) override;
  void QuadricCurveTo(double xCtrl, double yCtrl, double x, double y) override;
  void QuadricCurveRel(double dx, double dy) override;
  void QuadricCurveRel(double dxCtrl, double dyCtrl, double dx, double dy) override;
  void CubicCurveTo(double xCtrl2, double yCtrl2, double x, double y) override;
  void CubicCurveTo(double xCtrl1, double yCtrl1, double xCtrl2, double yCtrl2, double x, double y) override;
  void CubicCurveRel(double dxCtrl2, double dyCtrl2, double dx, double dy) override;
  void CubicCurveRel(double dxCtrl1, double dyCtrl1, double dxCtrl2, double dyCtrl2, double dx, double dy) override;
  void ClosePolygon() override;
  void DrawPath(DrawPathFlag flag) override;
  void ImageFilter(Filter filter) override;
  void ImageResample(Resample resample) override;
  void ImageFlip(bool flip) override;
  // Here the destination is four fields. The Parallelogram form below puts its values in one comma
  // field, so the two forms differ in field count.
  void TransformImage(const TBitmap& image, std::optional<ImageRect> source, double dx1, double dy1, double dx2,
                      double dy2) override;
  void TransformImage(const TBitmap& image, std::optional<ImageRect> source, const Parallelogram& dest) override;
  void TransformImagePath(const TBitmap& image, std::optional<ImageRect> source, double dx1, double dy1, double dx2,
                          double dy2) override;
  void TransformImagePath(const TBitmap& image, std::optional<ImageRect> source, const Parallelogram& dest) override;
  // An absent source shows as "-", as in "CopyImage 64x32 - 5 7".
  void CopyImage(const TBitmap& image, std::optional<ImageRect> source, double dx, double dy) override;

private:
  // Formats each argument with the arg overload for its type and appends the line. It is defined
  // in the .cpp, where all its callers are.
  template <typename... Args>
  void Record(const char* name, const Args&... args);
};

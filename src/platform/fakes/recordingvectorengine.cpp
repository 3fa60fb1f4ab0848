/*
 * Turns each VectorEngine call into one line of text. An arg overload for each argument type
 * formats one value, and Record joins the call's name and the formatted values with blanks. Every
 * member passes its own name and its arguments straight to Record, in declaration order. Overload
 * resolution on arg picks the format, so the types the members pass decide how a value looks; for
 * that reason enumerations are cast to int and literal names are wrapped in std::string_view.
 * Nothing is drawn, and no state other than calls changes.
 */
#include "platform/fakes/recordingvectorengine.h"

#include <cstdio>

#include "platform/bitmap.h"

namespace {

using ImageRect = VectorEngine::ImageRect;

// Gives 15 significant digits with trailing zeros dropped: 100.0 gives "100", -50.0 gives "-50",
// 0.25 gives "0.25", 1.0/3 gives "0.333333333333333", and 1e20 switches to "1e+20".
std::string arg(double v) {
  // 32 bytes hold the longest %.15g output, such as "-1.23456789012345e-308" at 22 characters plus
  // the terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}
// Reached by int arguments such as Star's ray count, and by the enumerations the members cast to
// int.
std::string arg(int v) { return std::to_string(v); }
// Flags print as 1 or 0, never as true or false.
std::string arg(bool v) { return v ? "1" : "0"; }
// The text is copied as is, so a text with blanks adds as many blank-separated pieces to the line.
std::string arg(std::string_view v) { return std::string(v); }
// Channels are written in r,g,b,a order and joined by commas: r=255, g=0, b=0, a=128 gives
// "255,0,0,128".
std::string arg(VectorColor c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}
// Only the size is written, width first, so a 640 by 480 bitmap gives "640x480".
std::string arg(const TBitmap& b) { return std::to_string(b.Width()) + "x" + std::to_string(b.Height()); }
std::string arg(const std::optional<ImageRect>& r) {
  // An absent source rectangle is a single "-", and a present one is a single comma-joined field,
  // so the line has the same number of fields either way.
  if (!r) return "-";
  return arg(r->x1) + "," + arg(r->y1) + "," + arg(r->x2) + "," + arg(r->y2);
}
// Used for polygon and polyline coordinates and for parallelograms: all the values go in one
// comma-joined field, so {0, 0, 10, 0, 5, 8} gives "0,0,10,0,5,8".
std::string arg(std::span<const double> xy) {
  std::string s;
  // The first value goes in without a comma because s is still empty. arg(double) never returns an
  // empty string, so every later value gets one.
  for (double v : xy) s += (s.empty() ? "" : ",") + arg(v);
  // An empty span prints "-", so the field is never blank.
  return s.empty() ? "-" : s;
}

}  // namespace

// Defined here rather than in the header. Every member that calls it is in this file, so each
// instantiation it needs is made here.
template <typename... Args>
void RecordingVectorEngine::Record(const char* name, const Args&... args) {
  std::string s = name;
  ((s += ' ', s += arg(args)), ...);
  calls.push_back(std::move(s));
}

// Only the bitmap's size is read and logged; the engine keeps no reference to the bitmap.
void RecordingVectorEngine::Attach(TBitmap& bitmap) { Record("Attach", static_cast<const TBitmap&>(bitmap)); }
void RecordingVectorEngine::ResetTransformations() { Record("ResetTransformations"); }
void RecordingVectorEngine::Viewport(double wx1, double wy1, double wx2, double wy2, double sx1, double sy1, double sx2,
                                     double sy2, ViewportOption option) {
  // The option name is wrapped in std::string_view because a bare string literal would convert to
  // bool and print as 1.
  Record("Viewport", wx1, wy1, wx2, wy2, sx1, sy1, sx2, sy2,
         std::string_view(option == ViewportOption::XMidYMid ? "XMidYMid" : "XMinYMid"));
}
void RecordingVectorEngine::Translate(double x, double y) { Record("Translate", x, y); }
// Radians are logged as given, with 15 significant digits, so pi/2 prints as "1.5707963267949".
void RecordingVectorEngine::Rotate(double radians) { Record("Rotate", radians); }
void RecordingVectorEngine::Scale(double sx, double sy) { Record("Scale", sx, sy); }
void RecordingVectorEngine::Skew(double sx, double sy) { Record("Skew", sx, sy); }
void RecordingVectorEngine::Affine(double m0, double m1, double m2, double m3, double m4, double m5) {
  Record("Affine", m0, m1, m2, m3, m4, m5);
}
void RecordingVectorEngine::MasterAlpha(double alpha) { Record("MasterAlpha", alpha); }
void RecordingVectorEngine::AntiAliasGamma(double gamma) { Record("AntiAliasGamma", gamma); }
void RecordingVectorEngine::ClearAll(VectorColor colour) { Record("ClearAll", colour); }
void RecordingVectorEngine::LineColor(VectorColor colour) { Record("LineColor", colour); }
void RecordingVectorEngine::FillColor(VectorColor colour) { Record("FillColor", colour); }
void RecordingVectorEngine::NoLine() { Record("NoLine"); }
void RecordingVectorEngine::NoFill() { Record("NoFill"); }
void RecordingVectorEngine::LineWidth(double width) { Record("LineWidth", width); }
// Cast to int so the enumeration prints as its number through arg(int).
void RecordingVectorEngine::LineCap(Cap cap) { Record("LineCap", static_cast<int>(cap)); }
void RecordingVectorEngine::LineJoin(Join join) { Record("LineJoin", static_cast<int>(join)); }
void RecordingVectorEngine::FillEvenOdd(bool evenOdd) { Record("FillEvenOdd", evenOdd); }
void RecordingVectorEngine::BlendMode(Blend mode) { Record("BlendMode", static_cast<int>(mode)); }
void RecordingVectorEngine::FillLinearGradient(double x1, double y1, double x2, double y2, VectorColor c1,
                                               VectorColor c2, double profile) {
  Record("FillLinearGradient", x1, y1, x2, y2, c1, c2, profile);
}
void RecordingVectorEngine::LineRadialGradient(double x, double y, double r) { Record("LineRadialGradient", x, y, r); }
void RecordingVectorEngine::LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2,
                                               double profile) {
  Record("LineRadialGradient", x, y, r, c1, c2, profile);
}
// Has the same name as the other two forms, but this one ends in three "r,g,b,a" fields instead of
// two colours and a profile.
void RecordingVectorEngine::LineRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2,
                                               VectorColor c3) {
  Record("LineRadialGradient", x, y, r, c1, c2, c3);
}
void RecordingVectorEngine::FillRadialGradient(double x, double y, double r) { Record("FillRadialGradient", x, y, r); }
void RecordingVectorEngine::FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2,
                                               double profile) {
  Record("FillRadialGradient", x, y, r, c1, c2, profile);
}
void RecordingVectorEngine::FillRadialGradient(double x, double y, double r, VectorColor c1, VectorColor c2,
                                               VectorColor c3) {
  Record("FillRadialGradient", x, y, r, c1, c2, c3);
}
void RecordingVectorEngine::Font(const std::string& face, double height, bool bold, bool italic, FontCache cache,
                                 double angleRadians) {
  // The face is wrapped in std::string_view to reach the text overload, and the cache kind is
  // logged by name, as in "Font Arial 12 1 0 Vector 0".
  Record("Font", std::string_view(face), height, bold, italic,
         std::string_view(cache == FontCache::Vector ? "Vector" : "Raster"), angleRadians);
}
void RecordingVectorEngine::TextAlignment(Align alignX, Align alignY) {
  Record("TextAlignment", static_cast<int>(alignX), static_cast<int>(alignY));
}
void RecordingVectorEngine::FlipText(bool flip) { Record("FlipText", flip); }
void RecordingVectorEngine::Text(double x, double y, std::string_view text, bool roundOff, double ddx, double ddy) {
  // Fields follow argument order: Text(10, 20, "Hi", true, 0, 0) gives "Text 10 20 Hi 1 0 0".
  Record("Text", x, y, text, roundOff, ddx, ddy);
}
void RecordingVectorEngine::Line(double x1, double y1, double x2, double y2) { Record("Line", x1, y1, x2, y2); }
void RecordingVectorEngine::Triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
  Record("Triangle", x1, y1, x2, y2, x3, y3);
}
void RecordingVectorEngine::Rectangle(double x1, double y1, double x2, double y2) {
  Record("Rectangle", x1, y1, x2, y2);
}
void RecordingVectorEngine::RoundedRect(double x1, double y1, double x2, double y2, double r) {
  Record("RoundedRect", x1, y1, x2, y2, r);
}
void RecordingVectorEngine::RoundedRect(double x1, double y1, double x2, double y2, double rx, double ry) {
  Record("RoundedRect", x1, y1, x2, y2, rx, ry);
}
void RecordingVectorEngine::RoundedRect(double x1, double y1, double x2, double y2, double rxBottom, double ryBottom,
                                        double rxTop, double ryTop) {
  Record("RoundedRect", x1, y1, x2, y2, rxBottom, ryBottom, rxTop, ryTop);
}
void RecordingVectorEngine::Ellipse(double cx, double cy, double rx, double ry) { Record("Ellipse", cx, cy, rx, ry); }
void RecordingVectorEngine::Arc(double cx, double cy, double rx, double ry, double start, double sweep) {
  Record("Arc", cx, cy, rx, ry, start, sweep);
}
void RecordingVectorEngine::Star(double cx, double cy, double r1, double r2, double startAngle, int numRays) {
  // numRays is passed as an int, so it prints as an integer, as in "Star 0 0 10 5 0 5".
  Record("Star", cx, cy, r1, r2, startAngle, numRays);
}
void RecordingVectorEngine::Curve(double x1, double y1, double x2, double y2, double x3, double y3) {
  Record("Curve", x1, y1, x2, y2, x3, y3);
}
void RecordingVectorEngine::Curve(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4) {
  Record("Curve", x1, y1, x2, y2, x3, y3, x4, y4);
}
// Logged as "Polygon" followed by one coordinate field, or as "Polygon -" when there are no
// points.
void RecordingVectorEngine::Polygon(std::span<const double> xy) { Record("Polygon", xy); }
void RecordingVectorEngine::Polyline(std::span<const double> xy) { Record("Polyline", xy); }
void RecordingVectorEngine::ResetPath() { Record("ResetPath"); }
void RecordingVectorEngine::MoveTo(double x, double y) { Record("MoveTo", x, y); }
void RecordingVectorEngine::MoveRel(double dx, double dy) { Record("MoveRel", dx, dy); }
void RecordingVectorEngine::LineTo(double x, double y) { Record("LineTo", x, y); }
void RecordingVectorEngine::LineRel(double dx, double dy) { Record("LineRel", dx, dy); }
void RecordingVectorEngine::HorLineTo(double x) { Record("HorLineTo", x); }
void RecordingVectorEngine::HorLineRel(double dx) { Record("HorLineRel", dx); }
void RecordingVectorEngine::VerLineTo(double y) { Record("VerLineTo", y); }
void RecordingVectorEngine::VerLineRel(double dy) { Record("VerLineRel", dy); }
void RecordingVectorEngine::ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y) {
  // largeArc and sweep print as 1 or 0, between the angle and the end point.
  Record("ArcTo", rx, ry, angle, largeArc, sweep, x, y);
}
void RecordingVectorEngine::ArcRel(double rx, double ry, double angle, bool largeArc, bool sweep, double dx,
                                   double dy) {
  Record("ArcRel", rx, ry, angle, largeArc, sweep, dx, dy);
}
void RecordingVectorEngine::QuadricCurveTo(double x, double y) { Record("QuadricCurveTo", x, y); }
void RecordingVectorEngine::QuadricCurveTo(double xCtrl, double yCtrl, double x, double y) {
  Record("QuadricCurveTo", xCtrl, yCtrl, x, y);
}
void RecordingVectorEngine::QuadricCurveRel(double dx, double dy) { Record("QuadricCurveRel", dx, dy); }
void RecordingVectorEngine::QuadricCurveRel(double dxCtrl, double dyCtrl, double dx, double dy) {
  Record("QuadricCurveRel", dxCtrl, dyCtrl, dx, dy);
}
void RecordingVectorEngine::CubicCurveTo(double xCtrl2, double yCtrl2, double x, double y) {
  Record("CubicCurveTo", xCtrl2, yCtrl2, x, y);
}
void RecordingVectorEngine::CubicCurveTo(double xCtrl1, double yCtrl1, double xCtrl2, double yCtrl2, double x,
                                         double y) {
  Record("CubicCurveTo", xCtrl1, yCtrl1, xCtrl2, yCtrl2, x, y);
}
void RecordingVectorEngine::CubicCurveRel(double dxCtrl2, double dyCtrl2, double dx, double dy) {
  Record("CubicCurveRel", dxCtrl2, dyCtrl2, dx, dy);
}
void RecordingVectorEngine::CubicCurveRel(double dxCtrl1, double dyCtrl1, double dxCtrl2, double dyCtrl2, double dx,
                                          double dy) {
  Record("CubicCurveRel", dxCtrl1, dyCtrl1, dxCtrl2, dyCtrl2, dx, dy);
}
void RecordingVectorEngine::ClosePolygon() { Record("ClosePolygon"); }
void RecordingVectorEngine::DrawPath(DrawPathFlag flag) { Record("DrawPath", static_cast<int>(flag)); }
void RecordingVectorEngine::ImageFilter(Filter filter) { Record("ImageFilter", static_cast<int>(filter)); }
void RecordingVectorEngine::ImageResample(Resample resample) { Record("ImageResample", static_cast<int>(resample)); }
void RecordingVectorEngine::ImageFlip(bool flip) { Record("ImageFlip", flip); }
void RecordingVectorEngine::TransformImage(const TBitmap& image, std::optional<ImageRect> source, double dx1,
                                           double dy1, double dx2, double dy2) {
  // With no source rectangle this reads, for example, "TransformImage 64x32 - 0 0 128 64".
  Record("TransformImage", image, source, dx1, dy1, dx2, dy2);
}
void RecordingVectorEngine::TransformImage(const TBitmap& image, std::optional<ImageRect> source,
                                           const Parallelogram& dest) {
  // The parallelogram is viewed as a span of doubles, so its values land in one comma-joined
  // field.
  Record("TransformImage", image, source, std::span<const double>(dest));
}
void RecordingVectorEngine::TransformImagePath(const TBitmap& image, std::optional<ImageRect> source, double dx1,
                                               double dy1, double dx2, double dy2) {
  Record("TransformImagePath", image, source, dx1, dy1, dx2, dy2);
}
void RecordingVectorEngine::TransformImagePath(const TBitmap& image, std::optional<ImageRect> source,
                                               const Parallelogram& dest) {
  Record("TransformImagePath", image, source, std::span<const double>(dest));
}
void RecordingVectorEngine::CopyImage(const TBitmap& image, std::optional<ImageRect> source, double dx, double dy) {
  Record("CopyImage", image, source, dx, dy);
}

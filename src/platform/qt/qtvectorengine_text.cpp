// QtVectorEngine: the vector engine's fonts and text.
#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>

#include "base/gbk.h"
#include "platform/fonttable.h"
#include "platform/qt/qtgraphics.h"
#include "platform/qt/qtvectorengine.h"

namespace {

// Glyph outlines are taken at this em size, unhinted, and scaled to the
// text height, so that heights of a fraction of a pixel keep their shape.
constexpr double kReferenceEm = 256;

}  // namespace

void QtVectorEngine::Font(const std::string& face, double height, bool bold, bool italic, FontCache cache,
                          double angleRadians) {
  font_ = QFont();
  font_.setFamilies({QString::fromStdString(FontFamilyFor(face)), QString::fromUtf8(kFallbackFontFamily)});
  font_.setPixelSize(static_cast<int>(kReferenceEm));
  font_.setBold(bold);
  font_.setItalic(italic);
  font_.setHintingPreference(QFont::PreferNoHinting);
  QPainterPath capital;
  capital.addText(0, 0, font_, QStringLiteral("H"));
  capHeight_ = -capital.boundingRect().top();
  fontHeight_ = height;
  // The raster cache takes its pixel size from the matrix in force now.
  rasterHeight_ = WorldToScreen(height);
  fontCache_ = cache;
  fontAngle_ = angleRadians;
}

void QtVectorEngine::Text(double x, double y, std::string_view text, bool roundOff, double ddx, double ddy) {
  Unkept();  // only figures are kept
  const bool vector = fontCache_ == FontCache::Vector;
  const double em = vector ? fontHeight_ : rasterHeight_;
  // Before the first Font there is no face to draw with.
  if (!(em > 0) || text.empty() || !fill_.Visible() || !Drawable()) return;
  QString wide = ToQString(gbk::toUtf16(text));
  const double k = em / kReferenceEm;
  double width = QFontMetricsF(font_).horizontalAdvance(wide) * k, cap = capHeight_ * k;
  double dx = alignX_ == AlignRight ? -width : alignX_ == AlignCenter ? -width / 2 : 0;
  double dy = alignY_ == AlignTop ? cap : alignY_ == AlignCenter ? cap / 2 : 0;
  if (!flipText_) dy = -dy;
  auto anchor = [&](QPointF at) {
    at += QPointF(dx, dy);
    if (roundOff) at = QPointF(std::trunc(at.x()), std::trunc(at.y()));
    return at + QPointF(ddx, ddy);
  };

  QPainterPath glyphs;
  glyphs.addText(0, 0, font_, wide);
  // Upright on rows that run downward only when flipped.
  QTransform size = QTransform::fromScale(k, flipText_ ? k : -k);
  QPainterPath placed;
  if (vector) {
    QPointF at = anchor({x, y});
    QTransform turn =
        QTransform::fromTranslate(-x, -y) * QTransform().rotateRadians(fontAngle_) * QTransform::fromTranslate(x, y);
    placed = (size * QTransform::fromTranslate(at.x(), at.y()) * turn).map(glyphs);
  } else {
    QPointF at = anchor(matrix_.map(QPointF(x, y)));
    placed = (size * QTransform::fromTranslate(at.x(), at.y())).map(glyphs);
  }
  placed.setFillRule(Qt::WindingFill);
  const QRectF bounds = vector ? matrix_.mapRect(placed.controlPointRect()) : placed.controlPointRect();
  if (!AdmitDevice(bounds.adjusted(-1, -1, 1, 1))) return;
  Painted(vector ? Figure{matrix_, masterAlpha_} : Figure{},
          [&](QPainter& painter) { painter.fillPath(placed, Brush(fill_, painter.transform())); });
}

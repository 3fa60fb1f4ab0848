/*
 * Backs the panel with a plain widget that fills its background from the palette's window colour,
 * so SetColor shows at once. A new panel starts in clBtnFace at 185×41.
 */
#include "platform/controls/panel.h"

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/qtgraphics.h"

TPanel::TPanel() : TWinControl(MakeImpl<Bridged<QWidget>>()) {
  Native().widget->setAutoFillBackground(true);
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

void TPanel::SetColor(TColor Color) {
  color_ = Color;
  QWidget* w = Native().widget;
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, ToQColor(Color));
  w->setPalette(palette);
}

#include "platform/controls/panel.h"

#include "platform/qt/controls/control_impl.h"
#include "platform/qt/qt_graphics.h"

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

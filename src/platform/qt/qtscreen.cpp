#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "platform/screen.h"

namespace {

QScreen* primary() { return QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr; }

class QtScreen : public ScreenService {
public:
  int Width() override {
    QScreen* s = primary();
    return s ? s->geometry().width() : 0;
  }
  int Height() override {
    QScreen* s = primary();
    return s ? s->geometry().height() : 0;
  }
  ScreenArea WorkArea() override {
    QScreen* s = primary();
    if (!s) return {};
    const QRect area = s->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
  }
  ScreenPoint CursorPos() override {
    if (!primary()) return {};
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
  }
  void SetCursorPos(int x, int y) override {
    if (primary()) QCursor::setPos(x, y);
  }
};

}  // namespace

ScreenService& ScreenService::Fallback() {
  static QtScreen qtScreen;
  return qtScreen;
}

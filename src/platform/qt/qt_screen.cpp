/*
 * Reports the primary screen's size and the cursor position through a replaceable service pointer.
 * ScopedScreen puts another service in place and restores the previous one when destroyed, so such
 * scopes must nest.
 */
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "platform/screen.h"

namespace {

// Null until a Qt application exists, so the queries then answer zero or a default point.
QScreen* primary() {
  return QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
}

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
  ScreenPoint CursorPos() override {
    if (!primary()) return {};
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
  }
};

ScreenService*& current() {
  static QtScreen qtScreen;
  static ScreenService* service = &qtScreen;
  return service;
}

}  // namespace

ScreenService& Screen() { return *current(); }

ScopedScreen::ScopedScreen(ScreenService& service) : previous_(current()) { current() = &service; }
ScopedScreen::~ScopedScreen() { current() = previous_; }

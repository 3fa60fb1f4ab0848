#include <QCursor>
#include <QGuiApplication>

#include "base/setifchanged.h"
#include "platform/cursor.h"
#include "platform/qt/qtcursorshape.h"

namespace {

// The program-wide override cursor of Qt stands for the screen cursor.
class QtCursor : public CursorService {
public:
  void SetCursor(int cursor) override {
    if (!SetIfChanged(cursor_, cursor)) return;
    if (cursor == crDefault) {
      if (overriding_) QGuiApplication::restoreOverrideCursor();
      overriding_ = false;
    } else if (overriding_) {
      QGuiApplication::changeOverrideCursor(QCursor(CursorShapeOf(cursor)));
    } else {
      QGuiApplication::setOverrideCursor(QCursor(CursorShapeOf(cursor)));
      overriding_ = true;
    }
  }
  int Cursor() const override { return cursor_; }

private:
  int cursor_ = crDefault;
  bool overriding_ = false;
};

}  // namespace

CursorService& QtCursorService() {
  static QtCursor service;
  return service;
}

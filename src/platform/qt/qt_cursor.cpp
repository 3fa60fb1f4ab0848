/*
 * Maps the program's cursor numbers onto Qt cursor shapes and shows them through Qt's
 * override-cursor stack, reached through one static service. The service pushes an override for
 * the first non-default cursor, changes it in place after that, and pops it on crDefault, so it
 * holds at most one entry of that stack.
 */
#include <QCursor>
#include <QGuiApplication>

#include "platform/cursor.h"

namespace {

// Numbers with no case here fall back to the plain arrow, as crArrow does.
Qt::CursorShape shapeOf(int cursor) {
  switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crSQLWait:
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crArrow:
    default: return Qt::ArrowCursor;
  }
}

// The program-wide override cursor of Qt stands for the screen cursor.
class QtCursor : public CursorService {
public:
  void SetCursor(int cursor) override {
    // A repeated cursor makes no call into Qt.
    if (cursor == cursor_) return;
    cursor_ = cursor;
    if (cursor == crDefault) {
      if (overriding_) QGuiApplication::restoreOverrideCursor();
      overriding_ = false;
    } else if (overriding_) {
      QGuiApplication::changeOverrideCursor(QCursor(shapeOf(cursor)));
    } else {
      QGuiApplication::setOverrideCursor(QCursor(shapeOf(cursor)));
      overriding_ = true;
    }
  }
  int Cursor() const override { return cursor_; }

private:
  // Starts at crDefault with nothing pushed, matching Qt's state before the first call.
  int cursor_ = crDefault;
  bool overriding_ = false;
};

}  // namespace

CursorService& QtCursorService() {
  static QtCursor service;
  return service;
}

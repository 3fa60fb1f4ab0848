#pragma once
// The screen cursor with the class library's cursor numbers. Setting a
// number other than crDefault shows that cursor over every window of the
// program; crDefault gives each window its own cursor back. Programs
// install the Qt service; tests install a recording one.
#include "base/service.h"

enum : int {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
  crSize = -22,
};

class CursorService {
public:
  virtual ~CursorService() = default;
  virtual void SetCursor(int cursor) = 0;
  virtual int Cursor() const = 0;

  // Until a program installs a service, a quiet one only remembers the
  // number.
  static CursorService& Fallback();
};

// The cursor service on Qt; needs a running QGuiApplication.
CursorService& QtCursorService();

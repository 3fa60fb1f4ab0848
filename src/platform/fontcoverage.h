#pragma once
// Whether the installed fonts can draw Chinese text. Without a font that
// has Chinese characters every one of them shows as a box; the reader says
// so once when it starts. Programs use the Qt service; tests install their
// own answer with ScopedService<FontCoverage>.
#include "base/service.h"

class FontCoverage {
public:
  virtual ~FontCoverage() = default;
  virtual bool CoversChinese() = 0;

  // The installed fonts; true while no GUI application exists.
  static FontCoverage& Fallback();
};

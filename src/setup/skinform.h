#pragma once
// A window of the setup programs: borderless, of a fixed size, placed in
// the middle of the desktop or of the window that it belongs to.
#include "platform/controls/form.h"

class TSkinForm : public TForm {
public:
  TSkinForm(int width, int height);

  // Centres the form on `owner`, or on the desktop without one.
  void CentreOn(const TControl* owner);
};

/*
 * A borderless form of fixed size that centres itself on an owner control, or on the screen when
 * there is none.
 */
#include "setup/skinform.h"

#include <algorithm>

#include "platform/screen.h"

TSkinForm::TSkinForm(int width, int height) {
  SetBorderStyle(bsNone);
  SetBounds(0, 0, width, height);
}

void TSkinForm::CentreOn(const TControl* owner) {
  TRect area = owner ? Rect(owner->Left(), owner->Top(), owner->Left() + owner->Width(), owner->Top() + owner->Height())
                     : Rect(0, 0, Current<ScreenService>().Width(), Current<ScreenService>().Height());
  // A window larger than the desktop keeps its top-left corner on it.
  int left = std::max(area.Left + (area.Width() - Width()) / 2, owner ? area.Left : 0);
  int top = std::max(area.Top + (area.Height() - Height()) / 2, owner ? area.Top : 0);
  SetBounds(left, top, Width(), Height());
}

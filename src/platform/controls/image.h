#pragma once
// A control that shows a picture at its top-left corner, or stretched to
// its size. Drawing on the picture's canvas shows at once; after loading or
// assigning a picture, call Invalidate.
#include "platform/bitmap.h"
#include "platform/controls/control.h"

class TImage : public TControl {
public:
  TImage();
  ~TImage() override;

  TBitmap& Picture() { return picture_; }
  const TBitmap& Picture() const { return picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Stretch);

private:
  TBitmap picture_;
  bool stretch_ = false;
};

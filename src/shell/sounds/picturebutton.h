#pragma once
// A flat button drawn from the four state pictures that the build draws for
// buttons: at rest, under the pointer, pressed and disabled. A button whose
// picture for a state is missing draws its caption on a plain face instead,
// so that it stays usable. The pictures are read from their source when the
// button first paints or is asked for one: a button that never shows reads
// none. OnClick follows a left press and release on it.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/controls/customcontrol.h"

class TPictureButton : public TCustomControl {
public:
  enum State { Normal, Hover, Pressed, Disabled };

  TPictureButton();

  // GBK; shown where a picture is missing.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Caption);
  // Gives the picture of a state, or none (or an empty one) to leave the
  // state to the caption.
  using PictureSource = std::function<std::unique_ptr<TBitmap>(State)>;
  void SetPictureSource(PictureSource Source);
  const TBitmap* Picture(State state);
  // The state the button shows now.
  State Shown() const;

protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  void SetLook(bool hover, bool held);
  void readPictures();

  std::string caption_;
  PictureSource source_;
  std::array<std::unique_ptr<TBitmap>, 4> pictures_;
  bool hover_ = false;  // the pointer is on the button
  bool held_ = false;   // the left button went down on it and is still down
};

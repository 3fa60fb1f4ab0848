#pragma once
// A button of the skinned setup windows: a pair of pictures of the same
// size at the same place. The normal picture shows and reacts to mouse
// moves by showing the hover picture above it; the hover picture alone
// takes the click, when the left button is released over it or, for a
// button that acts on press, pressed. Both show the hand-point cursor. The
// hover picture hides when the pointer leaves it, and when the window
// resets the button (Reset).
#include <string_view>

#include "base/geometry.h"
#include "platform/controls/component.h"
#include "platform/controls/controlevents.h"

class TImage;
class TSetupPictures;
class TWinControl;

enum class TButtonAction { OnRelease, OnPress };

class TImageButton : public TComponent {
public:
  // The pictures `picture` and its hover picture (skinnames.h), placed in
  // `parent` at `place`.
  TImageButton(TWinControl& parent, const TSetupPictures& pictures, std::string_view picture, TRect place,
               TButtonAction action = TButtonAction::OnRelease);

  TNotifyEvent OnClick;

  TImage& Normal() const { return *normal_; }
  TImage& Hover() const { return *hover_; }
  // Shows or hides the button; its hover picture hides either way.
  void SetVisible(bool visible);
  bool Visible() const;
  void Reset();

private:
  TImage* normal_;
  TImage* hover_;
};

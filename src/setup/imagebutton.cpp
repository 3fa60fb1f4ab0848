/*
 * Builds each skinned button from two equally placed pictures owned by the button. Mouse moves
 * over the normal picture show the hover picture; leaving the hover picture hides it, and its
 * press or release raises OnClick.
 */
#include "setup/imagebutton.h"

#include "platform/controls/image.h"
#include "platform/controls/wincontrol.h"
#include "platform/cursor.h"
#include "setup/setuppictures.h"
#include "setup/skinnames.h"

namespace {

TImage& MakePicture(TImageButton& owner, TWinControl& parent, const TSetupPictures& pictures, std::string_view name,
                    TRect place) {
  TImage& image = TComponent::Make<TImage>(owner);
  image.SetBounds(place.Left, place.Top, place.Width(), place.Height());
  image.SetCursor(crHandPoint);
  pictures.Load(name, image.Picture());
  image.SetParent(&parent);
  return image;
}

bool Inside(const TImage& image, int x, int y) { return x >= 0 && y >= 0 && x < image.Width() && y < image.Height(); }

}  // namespace

TImageButton::TImageButton(TWinControl& parent, const TSetupPictures& pictures, std::string_view picture, TRect place,
                           TButtonAction action)
    : normal_(&MakePicture(*this, parent, pictures, picture, place)),
      hover_(&MakePicture(*this, parent, pictures, skin::Hover(picture), place)) {
  hover_->Hide();
  normal_->OnMouseMove = [this](TShiftState, int, int) { hover_->Show(); };
  // The pointer leaving the button, also straight off the window, ends the
  // hover look.
  hover_->OnMouseLeave = [this] { hover_->Hide(); };
  auto press = [this, action](bool released) {
    return [this, action, released](TMouseButton button, TShiftState, int x, int y) {
      // Only one event per kind acts: OnRelease buttons take the up event (released true), OnPress
      // buttons the down one. The pointer must still lie inside the hover picture, so a press at
      // (5,5) released at (-3,5) is dropped.
      if (button != mbLeft || (action == TButtonAction::OnRelease) != released || !Inside(*hover_, x, y)) return;
      Raise(OnClick);
    };
  };
  hover_->OnMouseDown = press(false);
  hover_->OnMouseUp = press(true);
}

void TImageButton::SetVisible(bool visible) {
  normal_->SetVisible(visible);
  hover_->Hide();
}

bool TImageButton::Visible() const { return normal_->Visible(); }

void TImageButton::Reset() { hover_->Hide(); }

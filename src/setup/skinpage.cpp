/*
 * Fills its form with a panel that holds the frame's background image and routes that image's
 * mouse events. A left press in the drag strip moves the form. A move resets every button added
 * through AddButton and sets the cursor. A release on the close box raises OnClose.
 */
#include "setup/skinpage.h"

#include "platform/controls/form.h"
#include "platform/controls/image.h"
#include "platform/cursor.h"
#include "setup/setuppictures.h"

namespace {

// Right and Bottom are excluded, so an empty rectangle holds no point, and an empty drag strip or
// close box never reacts.
bool Inside(const TRect& area, int x, int y) {
  return x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom;
}

}  // namespace

TSkinPage::TSkinPage(TForm& form, const TSetupPictures& pictures, std::string_view background, const TSkinFrame& frame)
    : form_(form), pictures_(pictures), frame_(frame), background_(&TComponent::Make<TImage>(*this)) {
  SetBounds(0, 0, form.ClientWidth(), form.ClientHeight());
  SetParent(&form);
  const TRect& place = frame.Background;
  background_->SetBounds(place.Left, place.Top, place.Width(), place.Height());
  pictures.Load(background, background_->Picture());
  background_->SetParent(this);

  background_->OnMouseDown = [this](TMouseButton button, TShiftState, int x, int y) {
    if (button == mbLeft && Inside(frame_.DragStrip, x, y)) form_.BeginMove();
  };
  background_->OnMouseMove = [this](TShiftState, int x, int y) {
    for (TImageButton* button : buttons_) button->Reset();
    background_->SetCursor(Inside(frame_.CloseBox, x, y) ? crHandPoint : crArrow);
  };
  background_->OnMouseUp = [this](TMouseButton, TShiftState, int x, int y) {
    if (Inside(frame_.CloseBox, x, y)) Raise(OnClose);
  };
}

TImageButton& TSkinPage::AddButton(std::string_view picture, TRect place, TButtonAction action) {
  TImageButton& button = TComponent::Make<TImageButton>(*this, *this, pictures_, picture, place, action);
  buttons_.push_back(&button);
  return button;
}

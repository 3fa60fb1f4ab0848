#pragma once
// A page of a skinned setup window: a panel as large as its window, filled
// by a background picture. Pressing the left button in the background's
// drag strip moves the window; a move over the background resets the
// page's buttons and shows the hand-point cursor over the close box and
// the arrow elsewhere; releasing the mouse on the close box raises
// OnClose.
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "platform/controls/panel.h"
#include "setup/imagebutton.h"

class TForm;
class TImage;
class TSetupPictures;

struct TSkinFrame {
  // The background picture's place in the page.
  TRect Background;
  // In the background picture's coordinates; empty: none.
  TRect DragStrip;
  TRect CloseBox;
};

class TSkinPage : public TPanel {
public:
  TSkinPage(TForm& form, const TSetupPictures& pictures, std::string_view background, const TSkinFrame& frame);

  TImage& Background() const { return *background_; }
  // A button of the page (skinnames.h), reset by moves over the
  // background.
  TImageButton& AddButton(std::string_view picture, TRect place, TButtonAction action = TButtonAction::OnRelease);
  const std::vector<TImageButton*>& Buttons() const { return buttons_; }

  // The close box was clicked.
  TNotifyEvent OnClose;

private:
  TForm& form_;
  const TSetupPictures& pictures_;
  TSkinFrame frame_;
  TImage* background_;
  std::vector<TImageButton*> buttons_;
};

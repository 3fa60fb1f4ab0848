#pragma once
// The yes/no prompt of the installer: a small borderless window over the
// main one that shows a prompt picture holding a question, or the text of
// a question that no picture holds, with OK and Cancel buttons that answer
// it when pressed.
#include <string_view>

#include "setup/skinform.h"

class TImage;
class TImageButton;
class TSetupPictures;
class TSkinPage;

class TTishiForm2 : public TSkinForm {
public:
  explicit TTishiForm2(const TSetupPictures& pictures);

  // Shows the prompt picture `name` (found without regard to case) or, when
  // no picture has that name, `name` as the question's text (GBK), in the
  // middle of `over`; true when OK answered it.
  bool AskYesNo(std::string_view name, const TControl* over);

  TSkinPage* Page;
  TImage* Picture;
  TImage* Message;
  TImageButton* OK;      // Image36/Image37
  TImageButton* Cancel;  // Image2/Image3

private:
  const TSetupPictures& pictures_;
};

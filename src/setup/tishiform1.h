#pragma once
// The message prompt of the setup programs: a small borderless window over
// the main one that shows one of the programs' prompt pictures, each of
// which holds a finished message, or a message text, and waits for its OK
// button, which closes it when released.
#include <string>
#include <string_view>

#include "base/geometry.h"
#include "platform/font.h"
#include "setup/skinform.h"

class TImage;
class TImageButton;
class TSetupPictures;
class TSkinPage;

struct TTishiLook {
  // Where a prompt picture shows, centred; empty: the prompt shows texts
  // only.
  TRect Picture;
  // The box of a message text, word-wrapped.
  TRect Text;
  TFont Font;
};

class TTishiForm1 : public TSkinForm {
public:
  TTishiForm1(const TSetupPictures& pictures, const TTishiLook& look);

  // Shows the prompt picture `name` (found without regard to case) or,
  // when no picture has that name, `name` as the message text (GBK): drawn
  // as a prompt picture where the look has a picture box, else in the
  // text box. In the middle of `over`; returns once OK closed it. Does
  // nothing while the prompt shows.
  void ShowTip(std::string_view name, const TControl* over);
  // The picture name or the text that the prompt showed last.
  const std::string& Tip() const { return tip_; }

  TSkinPage* Page;
  TImage* Picture;
  TImage* Message;
  TImageButton* OK;  // Image36/Image37

private:
  const TSetupPictures& pictures_;
  TTishiLook look_;
  std::string tip_;
};

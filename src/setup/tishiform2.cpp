/*
 * Builds the yes/no prompt on one skin page with a picture image, a message image, and OK and
 * Cancel buttons that act on press and end the modal loop with mrOk or mrCancel. AskYesNo shows
 * the picture when one is found, else the wrapped text, resets both buttons, centres the form and
 * blocks until one of them answers.
 */
#include "setup/tishiform2.h"

#include "platform/controls/image.h"
#include "setup/promptpicture.h"
#include "setup/skinnames.h"
#include "setup/skinpage.h"
#include "setup/wrappedtext.h"

namespace {

constexpr int kWidth = 352;
constexpr int kHeight = 212;
// Below the title strip (24 pixels), which the question leaves whole.
const TRect kPictureBox = Rect(8, 26, 8 + 329, 26 + 140);
// A question that no picture holds: its text, word-wrapped in "黑体" 14,
// in the picture's place.
const TRect kTextBox = Rect(24, 36, 24 + 304, 36 + 124);
const TFont kTextFont{"\xBA\xDA\xCC\xE5", 14, skin::Ink, 0};

}  // namespace

TTishiForm2::TTishiForm2(const TSetupPictures& pictures) : TSkinForm(kWidth, kHeight), pictures_(pictures) {
  // With an empty drag strip and close box, the prompt cannot be dragged and has no close box.
  Page = &Make<TSkinPage>(*this, *this, pictures, skin::AskPrompt, TSkinFrame{Rect(0, 0, kWidth, kHeight), {}, {}});
  Picture = &Make<TImage>(*Page);
  Picture->SetParent(Page);
  Message = &Make<TImage>(*Page);
  Message->SetParent(Page);
  OK = &Page->AddButton(skin::OkButton, Rect(96, 169, 96 + 67, 169 + 23), TButtonAction::OnPress);
  OK->OnClick = [this] { SetModalResult(mrOk); };
  Cancel = &Page->AddButton(skin::DismissButton, Rect(200, 169, 200 + 67, 169 + 23), TButtonAction::OnPress);
  Cancel->OnClick = [this] { SetModalResult(mrCancel); };
}

bool TTishiForm2::AskYesNo(std::string_view name, const TControl* over) {
  const bool picture = ShowPromptPicture(*Picture, pictures_, name, kPictureBox);
  Picture->SetVisible(picture);
  Message->SetVisible(!picture);
  if (!picture) ShowWrappedText(*Message, Page->Background().Picture(), kTextBox, kTextFont, name);
  OK->Reset();
  Cancel->Reset();
  CentreOn(over);
  // Any result other than mrOk, Cancel included, reads as no.
  return ShowModal() == mrOk;
}

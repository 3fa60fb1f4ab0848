#include "setup/tishiform2.h"

#include "platform/controls/image.h"
#include "setup/promptpicture.h"
#include "setup/skinnames.h"
#include "setup/skinpage.h"

namespace {

constexpr int kWidth = 352;
constexpr int kHeight = 212;
// Below the title strip (24 pixels), which the question leaves whole.
const TRect kPictureBox = Rect(8, 26, 8 + 329, 26 + 140);

}  // namespace

TTishiForm2::TTishiForm2(const TSetupPictures& pictures) : TSkinForm(kWidth, kHeight), pictures_(pictures) {
  Page = &Make<TSkinPage>(*this, *this, pictures, skin::AskPrompt, TSkinFrame{Rect(0, 0, kWidth, kHeight), {}, {}});
  Picture = &Make<TImage>(*Page);
  Picture->SetParent(Page);
  OK = &Page->AddButton(skin::OkButton, Rect(96, 169, 96 + 67, 169 + 23), TButtonAction::OnPress);
  OK->OnClick = [this] { SetModalResult(mrOk); };
  Cancel = &Page->AddButton(skin::DismissButton, Rect(200, 169, 200 + 67, 169 + 23), TButtonAction::OnPress);
  Cancel->OnClick = [this] { SetModalResult(mrCancel); };
}

bool TTishiForm2::AskYesNo(std::string_view name, const TControl* over) {
  ShowPromptPicture(*Picture, pictures_, name, kPictureBox);
  OK->Reset();
  Cancel->Reset();
  CentreOn(over);
  return ShowModal() == mrOk;
}

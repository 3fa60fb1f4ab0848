/*
 * Builds the message prompt on one skin page with a picture image, a message image and an OK
 * button that ends the modal loop with mrOk. ShowTip fills one of the two images, hides the other,
 * resets OK, centres the form on the given control and blocks until OK is released.
 */
#include "setup/tishiform1.h"

#include "platform/bitmap.h"
#include "platform/controls/image.h"
#include "setup/promptpicture.h"
#include "setup/skinnames.h"
#include "setup/skinpage.h"
#include "setup/wrappedtext.h"

namespace {

constexpr int kWidth = 352;
constexpr int kHeight = 212;

}  // namespace

TTishiForm1::TTishiForm1(const TSetupPictures& pictures, const TTishiLook& look)
    : TSkinForm(kWidth, kHeight), pictures_(pictures), look_(look) {
  // The frame's empty drag strip and close box leave this prompt immovable and without a close
  // box.
  Page = &Make<TSkinPage>(*this, *this, pictures, skin::TipPrompt, TSkinFrame{Rect(0, 0, kWidth, kHeight), {}, {}});
  Picture = &Make<TImage>(*Page);
  Picture->SetParent(Page);
  Message = &Make<TImage>(*Page);
  Message->SetParent(Page);
  OK = &Page->AddButton(skin::OkButton, Rect(145, 162, 145 + 67, 162 + 23));
  OK->OnClick = [this] { SetModalResult(mrOk); };
}

void TTishiForm1::ShowTip(std::string_view name, const TControl* over) {
  if (Visible()) return;
  tip_ = name;
  // A prompt that shows pictures shows a message text as one of them, in
  // the same look: sign, font and place.
  const bool pictures = !look_.Picture.IsEmpty();
  if (pictures && !ShowPromptPicture(*Picture, pictures_, name, look_.Picture))
    ShowPicture(*Picture, *DrawMessagePicture(name), look_.Picture);
  Picture->SetVisible(pictures);
  Message->SetVisible(!pictures);
  if (!pictures) ShowWrappedText(*Message, Page->Background().Picture(), look_.Text, look_.Font, name);
  OK->Reset();
  CentreOn(over);
  ShowModal();
}

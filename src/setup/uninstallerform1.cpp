#include "setup/uninstallerform1.h"

#include "platform/application.h"
#include "platform/controls/image.h"
#include "platform/dialogs.h"
#include "setup/setuptexts.h"
#include "setup/skinnames.h"
#include "setup/skinpage.h"
#include "setup/tishiform1.h"
#include "setup/wrappedtext.h"

namespace uninstaller {

namespace {

constexpr int kWidth = 407;
// Taller than the question alone needs: the note under it and the room
// between the texts and the buttons take 30 pixels more.
constexpr int kHeight = 185;
// The pages' background pictures, their drag strip and close box.
const TSkinFrame kFrame{Rect(0, 0, kWidth, kHeight), Rect(0, 0, 406, 22), Rect(388, 2, 409, 16)};
// Bold "宋体" 14; the note under the question in plain "宋体" 11.
const TFont kTextFont{"\xCB\xCE\xCC\xE5", 14, skin::Ink, fsBold};
const TFont kNoteFont{"\xCB\xCE\xCC\xE5", 11, skin::Ink, 0};
// The question, the note that names what goes with the installation, and
// the buttons below them with room between. Each box holds two lines of its
// text whole, clear of the window's frame.
constexpr int kTextRight = kWidth - 20;
const TRect kQuestionBox = Rect(72, 34, kTextRight, 86);
const TRect kNoteBox = Rect(72, 90, kTextRight, 128);
constexpr int kButtonsTop = 142;

TRect Place(int left, int top, int width, int height) { return Rect(left, top, left + width, top + height); }

// The road's messages, shown in the uninstaller's message prompt.
class TPromptDialogs : public DialogService {
public:
  TPromptDialogs(TTishiForm1& prompt, const TControl& over) : prompt_(prompt), over_(over) {}
  int MessageBox(std::string_view text, std::string_view, unsigned) override {
    prompt_.ShowTip(text, &over_);
    return IDOK;
  }

private:
  TTishiForm1& prompt_;
  const TControl& over_;
};

TImage& MakeText(TSkinPage& page, TRect box, std::string_view text, const TFont& font = kTextFont) {
  TImage& label = TComponent::Make<TImage>(page);
  label.SetParent(&page);
  ShowWrappedText(label, page.Background().Picture(), box, font, text);
  return label;
}

}  // namespace

TForm1::TForm1(const TSetupPictures& pictures, std::filesystem::path folder, std::filesystem::path self)
    : TSkinForm(kWidth, kHeight), road_(std::move(folder), std::move(self)) {
  SetCaption(std::string(setuptexts::UninstallCaption));
  TishiForm1 = &Make<TTishiForm1>(*this, pictures, TTishiLook{{}, Place(53, 64, 253, 89), kTextFont});

  Panel1 = &Make<TSkinPage>(*this, *this, pictures, skin::QuestionPage, kFrame);
  Question = &MakeText(*Panel1, kQuestionBox, setuptexts::UninstallQuestion);
  DataNote = &MakeText(*Panel1, kNoteBox, setuptexts::UninstallDataNote, kNoteFont);
  Yes = &Panel1->AddButton(skin::YesButton, Place(96, kButtonsTop, 67, 23));
  Yes->OnClick = [this] { YesClick(); };
  No = &Panel1->AddButton(skin::NoButton, Place(248, kButtonsTop, 67, 23));
  No->OnClick = [this] { NoClick(); };

  Panel2 = &Make<TSkinPage>(*this, *this, pictures, skin::RemovingPage, kFrame);
  Progress = &MakeText(*Panel2, Rect(48, 60, kWidth - 8, 100), setuptexts::Uninstalling);
  Panel2->Hide();

  for (TSkinPage* page : {Panel1, Panel2}) page->OnClose = [] { TerminateApplication(); };
  CentreOn(nullptr);
}

void TForm1::YesClick() {
  Panel1->Hide();
  Panel2->Show();
  ProcessMessages();
  TPromptDialogs prompts(*TishiForm1, *this);
  ScopedService<DialogService> shown(prompts);
  road_.Run();
  TerminateApplication();
}

void TForm1::NoClick() { TerminateApplication(); }

}  // namespace uninstaller

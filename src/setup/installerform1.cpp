#include "setup/installerform1.h"

#include <filesystem>
#include <optional>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/streams.h"
#include "platform/application.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "platform/homefolder.h"
#include "setup/destination.h"
#include "setup/installrecord.h"
#include "setup/promptpicture.h"
#include "setup/setuptexts.h"
#include "setup/skinnames.h"
#include "setup/skinpage.h"
#include "setup/skinprogressbar.h"
#include "setup/tishiform1.h"
#include "setup/tishiform2.h"

namespace fs = std::filesystem;

namespace installer {

namespace {

constexpr int kWidth = 502;
constexpr int kHeight = 386;
// The pages' background pictures, their drag strip and close box.
const TSkinFrame kFrame{Rect(1, 1, 501, 385), Rect(0, 0, 460, 24), Rect(475, 4, 495, 20)};

// The destination field's font size: a path of some forty characters
// shows whole in the 329 x 31 field inside the platform's frame (20
// points, 27 pixels high, would not fit its height).
constexpr int kFolderFontSize = 10;
// "宋体"
constexpr char kSongTi[] = "\xCB\xCE\xCC\xE5";

// The agreement shown when its file is missing; lines fit the memo, which
// does not wrap them.
constexpr std::u16string_view kLicence =
    u"墨舟阅读器用户许可协议\n"
    u"\n"
    u"请在安装之前仔细阅读本协议。\n"
    u"安装或使用本软件，即表示您\n"
    u"同意本协议的全部条款。\n"
    u"\n"
    u"一、您可以在自己使用的电脑\n"
    u"上安装和使用本软件。\n"
    u"二、您不得出租或出售本软件。\n"
    u"三、本软件按现状提供，不附带\n"
    u"任何明示或暗示的担保。\n"
    u"四、在法律允许的范围内，作者\n"
    u"对使用本软件造成的损失不承担\n"
    u"责任。\n"
    u"\n"
    u"如果您不同意本协议，请点击\n"
    u"“取消”退出安装。\n";

TRect Place(int left, int top, int width, int height) { return Rect(left, top, left + width, top + height); }
// Every page's buttons stand in one row, each kind in its own column, so
// that nothing moves under the pointer from page to page: back, forward
// (next, agree, install) and the last (cancel, finish) from the left.
constexpr int kButtonRow = 300;
constexpr int kBackColumn = 172;
constexpr int kForwardColumn = 266;
constexpr int kLastColumn = 361;
TRect Button(int left) { return Place(left, kButtonRow, 84, 29); }

// The folder that the destination field starts with and the chooser
// shows: "Lumeka" in the home folder.
fs::path DefaultFolder() {
  const fs::path home = HomeFolder();
  return (home.empty() ? fs::path("/") : home) / "Lumeka";
}

// The chooser opens on the default folder, or on the nearest folder above
// it that exists.
std::string ChooserStart() {
  fs::path folder = DefaultFolder();
  std::error_code ec;
  while (!fs::is_directory(folder, ec) && folder.has_relative_path()) folder = folder.parent_path();
  return gbk::fromUtf8(folder.string());
}

}  // namespace

TForm1::TForm1(const TSetupPictures& pictures, TPayload& payload) : TSkinForm(kWidth, kHeight), road_(payload) {
  SetCaption(std::string(setuptexts::InstallerCaption));
  // Every prompt of the installer is a picture, message texts too.
  TTishiLook tip{Place(9, 32, kPromptPictureWidth, kPromptPictureHeight), {}, {}};
  TishiForm1 = &Make<TTishiForm1>(*this, pictures, tip);
  TishiForm2 = &Make<TTishiForm2>(*this, pictures);

  Panel1 = &Make<TSkinPage>(*this, *this, pictures, skin::WelcomePage, kFrame);
  Panel2 = &Make<TSkinPage>(*this, *this, pictures, skin::LicencePage, kFrame);
  Panel3 = &Make<TSkinPage>(*this, *this, pictures, skin::DestinationPage, kFrame);
  Panel4 = &Make<TSkinPage>(*this, *this, pictures, skin::ProgressPage, kFrame);
  Panel6 = &Make<TSkinPage>(*this, *this, pictures, skin::FinishPage, kFrame);
  for (TSkinPage* page : {Panel1, Panel2, Panel3, Panel4}) page->OnClose = [this] { DoExitAction(1); };

  WelcomeNext = &Panel1->AddButton(skin::NextButton, Button(kForwardColumn));
  WelcomeNext->OnClick = [this] { NextClick(); };
  WelcomeCancel = &Panel1->AddButton(skin::CancelButton, Button(kLastColumn));

  MemoLicense = &Make<TCustomMemo>(*Panel2);
  MemoLicense->SetBounds(146, 102, 303, 183);
  MemoLicense->SetReadOnly(true);
  MemoLicense->SetWordWrap(false);
  MemoLicense->SetScrollBars(ssVertical);
  MemoLicense->SetFont(TFont{kSongTi, 12, clBlack, 0});
  MemoLicense->SetParent(Panel2);
  LicenceBack = &Panel2->AddButton(skin::BackButton, Button(kBackColumn));
  LicenceBack->OnClick = [this] { ShowPage(*Panel1); };
  LicenceAgree = &Panel2->AddButton(skin::AgreeButton, Button(kForwardColumn));
  LicenceAgree->OnClick = [this] { ShowPage(*Panel3); };
  LicenceCancel = &Panel2->AddButton(skin::CancelButton, Button(kLastColumn));
  LoadLicence();

  EditDesDir = &Make<TEdit>(*Panel3);
  EditDesDir->SetBounds(53, 201, 329, 31);
  EditDesDir->SetFont(TFont{"Arial", kFolderFontSize, clBlack, 0});
  EditDesDir->SetText(gbk::fromUtf8(DefaultFolder().string()));
  if (!paths::IsSystemNamable(DefaultFolder())) unnamableDefault_ = EditDesDir->Text();
  EditDesDir->SetParent(Panel3);
  DestinationBack = &Panel3->AddButton(skin::BackButton, Button(kBackColumn));
  DestinationBack->OnClick = [this] { ShowPage(*Panel2); };
  DestinationInstall = &Panel3->AddButton(skin::InstallButton, Button(kForwardColumn));
  DestinationInstall->OnClick = [this] { InstallClick(); };
  DestinationCancel = &Panel3->AddButton(skin::CancelButton, Button(kLastColumn));
  DestinationBrowse = &Panel3->AddButton(skin::BrowseButton, Place(387, 201, 69, 29));
  DestinationBrowse->OnClick = [this] { BrowseClick(); };

  Bar1 = &Make<TSkinProgressBar>(*Panel4);
  Bar1->SetBounds(56, 202, 388, 33);
  Bar1->SetParent(Panel4);
  ProgressCancel = &Panel4->AddButton(skin::CancelButton, Button(kLastColumn));

  FinishDone = &Panel6->AddButton(skin::FinishButton, Button(kLastColumn));
  FinishDone->OnClick = [this] { DoExitAction(8); };

  for (TImageButton* cancel : {WelcomeCancel, LicenceCancel, DestinationCancel, ProgressCancel})
    cancel->OnClick = [this] { DoExitAction(1); };

  road_.OnProgress = [this](int position) { Bar1->SetPosition(position); };
  road_.OnShowTip = [this](std::string_view tip) { ShowTip(tip); };
  road_.OnAskYesNo = [this](std::string_view question) { return AskYesNo(question); };
  road_.OnProcessMessages = [] { ProcessMessages(); };

  ShowPage(*Panel1);
  CentreOn(nullptr);
}

void TForm1::ShowTip(std::string_view name) { TishiForm1->ShowTip(name, this); }

bool TForm1::AskYesNo(std::string_view name) { return TishiForm2->AskYesNo(name, this); }

void TForm1::DoExitAction(int code) {
  if (code == 1) {
    if (AskYesNo(setuptexts::QuitPrompt)) TerminateApplication();
  } else if (code == 8) {
    road_.StartReader(gbk::toUtf8(EditDesDir->Text()));
    TerminateApplication();
  }
}

void TForm1::ShowPage(TSkinPage& page) {
  for (TSkinPage* each : {Panel1, Panel2, Panel3, Panel4, Panel6}) each->SetVisible(each == &page);
}

// The agreement comes from its file in the current folder when that can
// be read; otherwise the built-in one stays.
void TForm1::LoadLicence() {
  MemoLicense->SetText(gbk::fromUtf16(kLicence));
  RunDroppingErrors(
      [this] { MemoLicense->SetText(ReadFileBytes(paths::HostPathIn(fs::current_path(), setuptexts::LicenceFile))); });
}

// An earlier installation's folder becomes the destination.
void TForm1::NextClick() {
  if (std::optional<std::string> folder = PreviousInstallFolder()) EditDesDir->SetText(gbk::fromUtf8(*folder));
  ShowPage(*Panel2);
}

// The chooser stays open, showing its message, until it gives a folder
// that could be made or is cancelled.
void TForm1::BrowseClick() {
  DialogService& dialogs = Current<DialogService>();
  std::string start = ChooserStart();
  while (std::optional<std::string> chosen = dialogs.ChooseFolder(setuptexts::ChooserCaption, start)) {
    std::string folder = gbk::toUtf8(*chosen);
    std::string message = chosen->empty() ? std::string(setuptexts::FolderNameUnusable) : ConfirmChosenFolder(folder);
    if (message.empty()) {
      EditDesDir->SetText(gbk::fromUtf8(folder));
      return;
    }
    dialogs.ShowMessage(message);
    if (!chosen->empty()) start = *chosen;
  }
}

void TForm1::InstallClick() {
  // Text that GBK cannot hold would name another folder than the one
  // meant, typed or the default: the folder page says why it is not taken.
  if (!EditDesDir->TextFitsGbk() || (!unnamableDefault_.empty() && EditDesDir->Text() == unnamableDefault_)) {
    ShowTip(setuptexts::FolderNameUnusable);
    return;
  }
  // The folder page stays while the road checks the folder, so that a
  // refusal shows over it; the progress page comes with the first write.
  // The road lets window messages through meanwhile: a second press of
  // the button does nothing.
  if (installing_) return;
  installing_ = true;
  road_.OnWriting = [this] { ShowPage(*Panel4); };
  std::string destination = gbk::toUtf8(EditDesDir->Text());
  const TInstallResult result = road_.InstallFiles(destination);
  installing_ = false;
  EditDesDir->SetText(gbk::fromUtf8(destination));
  // A failed write ends the installer after its prompt. A destination that
  // could not be used, whose reader runs, that another installer or
  // uninstaller works on or whose lock cannot be used goes back to the
  // folder page, the prompt having said why (or the question about a folder
  // in use answered no), where another folder can be chosen.
  switch (result) {
    case TInstallResult::Completed: ShowPage(*Panel6); break;
    case TInstallResult::Failed: TerminateApplication(); break;
    case TInstallResult::NoRoot:
    case TInstallResult::FolderRefused:
    case TInstallResult::ReaderRunning:
    case TInstallResult::SetupAtWork:
    case TInstallResult::LockUnusable: ShowPage(*Panel3); break;
  }
}

}  // namespace installer

#pragma once
// The installer's wizard, the installer's main form: a borderless window of
// fixed-size pages painted by pictures, one showing at a time: welcome,
// licence agreement, destination folder, progress and finish. It asks for
// the destination, runs the install road with its progress on the
// progress page and at the end starts the installed reader. Its prompts
// are the installer's prompt pictures on small skinned windows. Everything
// runs on the user-interface thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/installroad.h"
#include "setup/skinform.h"

class TCustomMemo;
class TEdit;
class TImageButton;
class TSetupPictures;
class TSkinPage;
class TSkinProgressBar;
class TTishiForm1;
class TTishiForm2;

namespace installer {

class TForm1 : public TSkinForm {
public:
  // `payload`: what the install road writes.
  TForm1(const TSetupPictures& pictures, TPayload& payload);

  // The installer's window handle, sent with its requests to other
  // windows.
  void SetSenderHandle(std::int32_t handle) { road_.SenderHandle = handle; }

  // Shows the prompt picture `name` or, where no picture has that name,
  // the text `name`; does nothing while a message prompt shows.
  void ShowTip(std::string_view name);
  // Asks the question of the prompt picture `name` or, where no picture has
  // that name, the question `name`; true for OK.
  bool AskYesNo(std::string_view name);
  // 1: asks "quxiao" and ends the installer on OK; 8: starts the installed
  // reader and ends the installer.
  void DoExitAction(int code);

  TSkinPage* Panel1;  // welcome
  TSkinPage* Panel2;  // licence agreement
  TSkinPage* Panel3;  // destination
  TSkinPage* Panel4;  // progress
  TSkinPage* Panel6;  // finish
  TCustomMemo* MemoLicense;
  TEdit* EditDesDir;
  TSkinProgressBar* Bar1;
  TImageButton* WelcomeNext;         // Image10/Image11
  TImageButton* WelcomeCancel;       // Image12/Image13
  TImageButton* LicenceBack;         // Image14/Image15
  TImageButton* LicenceAgree;        // Image16/Image17
  TImageButton* LicenceCancel;       // Image18/Image19
  TImageButton* DestinationBack;     // Image25/Image24
  TImageButton* DestinationInstall;  // Image23/Image22
  TImageButton* DestinationCancel;   // Image21/Image20
  TImageButton* DestinationBrowse;   // Image27/Image26
  TImageButton* ProgressCancel;      // Image28/Image29
  TImageButton* FinishDone;          // Image34/Image35
  TTishiForm1* TishiForm1;
  TTishiForm2* TishiForm2;

private:
  void ShowPage(TSkinPage& page);
  void LoadLicence();
  void NextClick();
  void BrowseClick();
  void InstallClick();

  TInstallRoad road_;
  // The destination field's first text when the default folder's path has
  // characters that GBK cannot hold (they show as "?"), which is refused
  // as typed text of such characters is.
  std::string unnamableDefault_;
  // The road runs (it lets window messages through).
  bool installing_ = false;
};

}  // namespace installer

#pragma once
// The uninstaller's main form: a borderless window that asks whether to
// remove the installation in the uninstaller's own folder and, on yes,
// shows its removal page while the uninstall road runs, the road's
// messages showing in the uninstaller's message prompt; then the program
// ends. No, the close box and the end of the road all end the program.
#include <cstdint>
#include <filesystem>

#include "setup/skinform.h"
#include "setup/uninstallroad.h"

class TImage;
class TImageButton;
class TSetupPictures;
class TSkinPage;
class TTishiForm1;

namespace uninstaller {

class TForm1 : public TSkinForm {
public:
  // `folder`: the install folder, the uninstaller's own folder; `self`: the
  // uninstaller's program file.
  TForm1(const TSetupPictures& pictures, std::filesystem::path folder, std::filesystem::path self);

  // The uninstaller's window handle, sent with its requests.
  void SetSenderHandle(std::int32_t handle) { road_.SenderHandle = handle; }

  // The answers (BitBtn1, BitBtn2).
  void YesClick();
  void NoClick();

  TSkinPage* Panel1;  // the question
  TSkinPage* Panel2;  // the removal
  TImage* Question;
  TImage* DataNote;  // names the saved games and notes that go too
  TImage* Progress;
  TImageButton* Yes;  // Image1/Image3
  TImageButton* No;   // Image4/Image5
  TTishiForm1* TishiForm1;

private:
  TUninstallRoad road_;
};

}  // namespace uninstaller

#pragma once
// The reader's background sound list with its controls in the sound panel
// of the main window: play, pause, previous, next, first, last, the list's
// settings page, and the volume (two steps, up and down, from -10000 to 0).
// The seven buttons show the pictures of the system package sys01.dat,
// read when the panel first shows.
#include <array>
#include <memory>

#include "platform/controls/button.h"
#include "shell/readerparts.h"
#include "shell/sounds/backgroundsound.h"
#include "shell/sounds/picturebutton.h"

class ReaderSoundList : public BackgroundSounds {
public:
  ReaderSoundList(TForm1& Owner, std::unique_ptr<BackgroundPlayer> Player);

  bool LoadList() override;
  bool AddEntry(const std::string& Entry) override;
  void SaveList() override;
  void Clear() override;
  void SetLevelImage(TImage* Image) override { levelImage_ = Image; }
  void EnableButtons() override;

  // The volume control's position, -10000 to 0.
  int Volume() const { return volume_; }
  void ChangeVolume(int Steps);

  TBackGroundSound List;
  // SpeedButton1 to SpeedButton7: play, stop, previous, last, first, next
  // and the settings page.
  std::array<TPictureButton, 7> SpeedButtons;
  TButton VolumeUp, VolumeDown;

private:
  void OpenSettingsPage();
  std::string FilePath() const;

  TForm1& owner_;
  TImage* levelImage_ = nullptr;
  int volume_ = 0;
};

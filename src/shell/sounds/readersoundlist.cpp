/*
 * Builds the sound list's row of seven caption buttons and two volume buttons on the owner's
 * Panel3, and wires each one to the TBackGroundSound it owns. The list file lives at the install
 * folder's system\MDC.shl. The play and pause buttons enable each other. The settings button opens
 * a help page and disables all seven buttons until EnableButtons turns them back on.
 */
#include "shell/sounds/readersoundlist.h"

#include <algorithm>

#include "base/settings.h"
#include "shell/form1.h"

namespace {

// The seven buttons sit side by side from x = 72, each 16 wide, so the last spans 168 to 184 and
// the volume pair at 186 clears it.
constexpr int kButtonsLeft = 72;
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 20;
constexpr int kVolumeLeft = 186;
constexpr int kVolumeWidth = 12;
// The lowest volume; 0 is the highest, so the volume stays between -10000 and 0.
constexpr int kSilent = -10000;
// One step of the volume control; the setting "sound.volume_step".
constexpr int kDefaultVolumeStep = 1000;

}  // namespace

ReaderSoundList::ReaderSoundList(TForm1& Owner, std::unique_ptr<BackgroundPlayer> Player)
    : List(std::move(Player)), owner_(Owner) {
  // Captions by index, in the same order as the OnClick handlers below.
  static constexpr const char* kCaptions[] = {">", "||", "<<", ">|", "|<", ">>", "..."};
  for (std::size_t i = 0; i < SpeedButtons.size(); ++i) {
    TButton& button = SpeedButtons[i];
    button.SetParent(&Owner.Panel3);
    button.SetCaption(kCaptions[i]);
    button.SetBounds(kButtonsLeft + static_cast<int>(i) * kButtonWidth, 4, kButtonWidth, kButtonHeight);
  }
  SpeedButtons[0].OnClick = [this] {
    // Play enables pause but leaves its own button enabled.
    List.Play();
    SpeedButtons[1].SetEnabled(true);
  };
  SpeedButtons[1].OnClick = [this] {
    List.Stop();
    SpeedButtons[0].SetEnabled(true);
    SpeedButtons[1].SetEnabled(false);
  };
  SpeedButtons[2].OnClick = [this] { List.PlayPrevious(); };
  SpeedButtons[3].OnClick = [this] { List.PlayLast(); };
  SpeedButtons[4].OnClick = [this] { List.PlayFirst(); };
  SpeedButtons[5].OnClick = [this] { List.PlayNext(); };
  SpeedButtons[6].OnClick = [this] { OpenSettingsPage(); };
  VolumeUp.SetParent(&Owner.Panel3);
  VolumeUp.SetCaption("+");
  // The up and down buttons each take half of the 20-pixel height, stacked at y 4 and 14.
  VolumeUp.SetBounds(kVolumeLeft, 4, kVolumeWidth, kButtonHeight / 2);
  VolumeUp.OnClick = [this] { ChangeVolume(1); };
  VolumeDown.SetParent(&Owner.Panel3);
  VolumeDown.SetCaption("-");
  VolumeDown.SetBounds(kVolumeLeft, 4 + kButtonHeight / 2, kVolumeWidth, kButtonHeight / 2);
  VolumeDown.OnClick = [this] { ChangeVolume(-1); };
}

std::string ReaderSoundList::FilePath() const { return owner_.ExeDir + "system\\MDC.shl"; }

bool ReaderSoundList::LoadList() {
  List.LoadList(FilePath());
  return List.Count() > 0;
}

bool ReaderSoundList::AddEntry(const std::string& Entry) { return List.AddEntry(Entry); }

void ReaderSoundList::SaveList() { List.SaveList(FilePath()); }

void ReaderSoundList::Clear() { List.Clear(); }

void ReaderSoundList::EnableButtons() {
  for (TButton& button : SpeedButtons) button.SetEnabled(true);
}

void ReaderSoundList::ChangeVolume(int Steps) {
  const int step = settings::GetInt("sound.volume_step", kDefaultVolumeStep);
  // Each step moves by the setting's amount and is clamped to -10000..0; e.g. from -9500, one step
  // down with the default 1000 gives -10000, not -10500.
  volume_ = std::clamp(volume_ + Steps * step, kSilent, 0);
  List.SetVolume(volume_);
}

void ReaderSoundList::OpenSettingsPage() {
  owner_.Windows->ShowHelp(owner_.ExeDir + "system\\open.zvk", "shezhi.txt");
  // Only a playing sound is stopped; the buttons are then disabled whatever the status.
  if (List.Player().GetStatus() == BackgroundPlayer::kPlaying) List.Stop();
  for (TButton& button : SpeedButtons) button.SetEnabled(false);
}

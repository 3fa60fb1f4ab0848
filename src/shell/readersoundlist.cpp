/*
 * Builds the sound panel's seven picture buttons and two volume buttons on the owner's Panel3 and
 * wires each to the TBackGroundSound list it owns. The list lives in the sound list file of the
 * owner's install folder, and LoadList, SaveList and AddEntry pass straight through to it. The
 * settings page disables every sound button; they stay off until EnableButtons turns them on
 * again. The volume is kept here and pushed to the list on each change.
 */
#include "shell/readersoundlist.h"

#include <algorithm>

#include "base/installnames.h"
#include "base/settings.h"
#include "base/streams.h"
#include "platform/eventguard.h"
#include "shell/form1.h"
#include "viewer/books/systempackages.h"

namespace {

// A button's left edge is 72 + slot × 16. Play, in slot 2, starts at 104, and the settings button,
// in slot 6, ends at 184, just left of the volume pair.
constexpr int kButtonsLeft = 72;
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 20;
// The two volume buttons share one column, each half a button high: up spans y 4 to 14 and down
// spans y 14 to 24.
constexpr int kVolumeLeft = 186;
constexpr int kVolumeWidth = 12;
// Lower bound of the volume clamp; the upper bound is 0, the starting volume.
constexpr int kSilent = -10000;
// One step of the volume control; the setting "sound.volume_step".
constexpr int kDefaultVolumeStep = 1000;
constexpr char kVolumeHint[] = "\xB1\xB3\xBE\xB0\xD2\xF4\xC1\xBF";  // 背景音量

// A sound button: its hint, which also names its pictures in the package
// sys01.dat (each state adds its suffix), the caption shown without them,
// and its place in the row, which runs first, previous, play, stop, next,
// last, settings.
struct SoundButtonLook {
  const char* hint;
  const char* caption;
  int slot;
};
// Listed in SpeedButtons order, so index i wires to the i-th OnClick below; slot only sets the
// column.
constexpr SoundButtonLook kLooks[] = {
    {"\xBF\xAA\xCA\xBC\xB2\xA5\xB7\xC5", ">", 2},                                    // 开始播放
    {"\xCD\xA3\xD6\xB9\xB2\xA5\xB7\xC5", "||", 3},                                   // 停止播放
    {"\xB5\xBD\xC7\xB0\xD2\xBB\xB6\xCE\xC9\xF9\xD2\xF4", "<<", 1},                   // 到前一段声音
    {"\xB5\xBD\xD7\xEE\xBA\xF3\xD2\xBB\xB6\xCE\xC9\xF9\xD2\xF4", ">|", 5},           // 到最后一段声音
    {"\xB5\xBD\xB5\xDA\xD2\xBB\xB6\xCE\xC9\xF9\xD2\xF4", "|<", 0},                   // 到第一段声音
    {"\xB5\xBD\xBA\xF3\xD2\xBB\xB6\xCE\xC9\xF9\xD2\xF4", ">>", 4},                   // 到后一段声音
    {"\xC9\xE8\xD6\xC3\xB1\xB3\xBE\xB0\xC9\xF9\xD2\xF4\xC1\xD0\xB1\xED", "...", 6},  // 设置背景声音列表
};
// Indexed by TPictureButton::State; state 0 uses the bare hint, as in hint + ".bmp".
constexpr const char* kStateSuffixes[] = {"", "-1", "-2", "-3"};
constexpr const char* kButtonPackage = "sys01://";

// A picture of the button package, or none when it cannot be read.
std::unique_ptr<TBitmap> ButtonPicture(const std::string& name) {
  auto picture = std::make_unique<TBitmap>();
  // A read error, a missing or empty member, or bytes that load no image all give no picture, so
  // the button keeps its caption.
  const bool read = RunDroppingErrors([&] {
    TMemoryStream bytes;
    LoadSystemMember(kButtonPackage + name, bytes);
    if (bytes.Size() > 0) picture->LoadFromStream(bytes);
  });
  if (!read || picture->Empty()) return nullptr;
  return picture;
}

}  // namespace

ReaderSoundList::ReaderSoundList(TForm1& Owner, std::unique_ptr<BackgroundPlayer> Player)
    : List(std::move(Player)), owner_(Owner) {
  // Keeps the look table and the button array the same length.
  static_assert(std::size(kLooks) == std::tuple_size_v<decltype(SpeedButtons)>);
  for (std::size_t i = 0; i < SpeedButtons.size(); ++i) {
    TPictureButton& button = SpeedButtons[i];
    const SoundButtonLook& look = kLooks[i];
    button.SetParent(&Owner.Panel3);
    button.SetCaption(look.caption);
    button.SetHint(look.hint);
    button.SetBounds(kButtonsLeft + look.slot * kButtonWidth, 4, kButtonWidth, kButtonHeight);
    // The hint is copied into the lambda because pictures are fetched later, when the button asks
    // for a state.
    button.SetPictureSource([hint = std::string(look.hint)](TPictureButton::State state) {
      return ButtonPicture(hint + kStateSuffixes[state] + ".bmp");
    });
  }
  // Play turns the stop button on but leaves play itself enabled.
  SpeedButtons[0].OnClick = [this] {
    List.Play();
    SpeedButtons[1].SetEnabled(true);
  };
  // The list's Stop pauses, so play can resume from the same place.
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
  VolumeUp.SetBounds(kVolumeLeft, 4, kVolumeWidth, kButtonHeight / 2);
  VolumeUp.OnClick = [this] { ChangeVolume(1); };
  VolumeUp.SetHint(kVolumeHint);
  VolumeDown.SetParent(&Owner.Panel3);
  VolumeDown.SetCaption("-");
  VolumeDown.SetBounds(kVolumeLeft, 4 + kButtonHeight / 2, kVolumeWidth, kButtonHeight / 2);
  VolumeDown.OnClick = [this] { ChangeVolume(-1); };
  VolumeDown.SetHint(kVolumeHint);
}

std::string ReaderSoundList::FilePath() const {
  return owner_.ExeDir + installnames::SystemFile(installnames::SoundListFile);
}

// True only when the file gave at least one entry; a missing file leaves the list as it was.
bool ReaderSoundList::LoadList() {
  List.LoadList(FilePath());
  return List.Count() > 0;
}

bool ReaderSoundList::AddEntry(const std::string& Entry) { return List.AddEntry(Entry); }

void ReaderSoundList::SaveList() { List.SaveList(FilePath()); }

void ReaderSoundList::Clear() { List.Clear(); }

void ReaderSoundList::EnableButtons() {
  for (TPictureButton& button : SpeedButtons) button.SetEnabled(true);
}

void ReaderSoundList::ChangeVolume(int Steps) {
  const int step = settings::GetInt("sound.volume_step", kDefaultVolumeStep);
  // With a step of 1000, -9500 plus one step down clamps to -10000, and 0 plus one step up stays
  // at 0.
  volume_ = std::clamp(volume_ + Steps * step, kSilent, 0);
  List.SetVolume(volume_);
}

void ReaderSoundList::OpenSettingsPage() {
  // Loaded afresh each time: the page shows the list as it is now.
  owner_.Windows->ForgetHelpDocument();
  owner_.Windows->ShowHelp(owner_.ExeDir + installnames::SystemFile(installnames::StartBook), "shezhi.txt");
  // A paused or idle list is left as it is.
  if (List.Player().GetStatus() == BackgroundPlayer::kPlaying) List.Stop();
  for (TPictureButton& button : SpeedButtons) button.SetEnabled(false);
}

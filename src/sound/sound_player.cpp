/*
 * Ties one audio output, one Vorbis decoder and a 100 ms timer together, while WAV sounds skip all
 * three and go to the WaveChannel. Play opens decoder_ on the stream and starts the output pulling
 * from it. The timer counts ticks towards position reports. The output's done event stops the
 * timer and raises OnDone. The PostedWork taken in Play is opened again around both callbacks.
 */
#include "sound/sound_player.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "platform/dialogs.h"
#include "platform/wavechannel.h"
#include "platform/wavefile.h"
#include "sound/soundcardnotice.h"

namespace {

const char kUnknownFormat[] = "Unknow sound file format!";
constexpr int kTickMs = 100;
constexpr int kTicksPerReport = 19;
// Added to an Ogg Vorbis sound's length, as the system reports it.
constexpr std::int64_t kOggLengthExtraMs = 2000;

}  // namespace

TSound_player::TSound_player() : output_(Current<AudioDevice>().CreateOutput()) {
  output_->OnDone = [this] { OutputDone(); };
  timer_.SetEnabled(false);
  timer_.SetInterval(kTickMs);
  timer_.SetOnTimer([this] { TimerTick(); });
}

// The output goes before the decoder and without a done event.
TSound_player::~TSound_player() = default;

void TSound_player::SetStream(TMemoryStream* stream) {
  sound_ = stream;
  if (sound_) sound_->SetPosition(0);
}

std::int64_t TSound_player::GetLength() {
  if (kind_ == kWave) {
    // A missing stream or an unreadable header gives 0 and shows no message.
    const std::optional<WaveInfo> info = sound_ ? ReadWaveHeader(sound_->Bytes()) : std::nullopt;
    return info ? WaveLengthMs(*info) : 0;
  }
  if (kind_ != kOggVorbis) return 0;
  // A separate local decoder measures the length, so a playback running on decoder_ is left
  // untouched.
  VorbisDecoder probe;
  if (!sound_ || !probe.Open(*sound_)) {
    Current<DialogService>().ShowMessage(kUnknownFormat);
    return 0;
  }
  return probe.TotalMs() + kOggLengthExtraMs;
}

void TSound_player::Play() {
  TellIfNoSoundCard();
  if (kind_ == kWave) {
    if (sound_) Current<WaveChannel>().Play(sound_->Bytes());
    return;
  }
  if (kind_ != kOggVorbis) return;
  Stop();
  if (!sound_ || !decoder_.Open(*sound_)) {
    Current<DialogService>().ShowMessage(kUnknownFormat);
    return;
  }
  tickCount_ = 0;
  // volume_ starts at the silent value, so until SetVolume changes it a playback starts at full
  // volume instead.
  output_->SetVolume(volumeChosen_ ? volume_ : kFullVolume);
  // Taken before the output starts, so this playback's reports and done event run under the
  // caller's work.
  work_ = PostedWork::Now();
  // Half a second of sound is buffered ahead.
  if (!output_->Start(decoder_.Format(), decoder_, decoder_.Format().SampleRate / 2)) {
    decoder_.Close();
    Current<DialogService>().ShowMessage(kUnknownFormat);
    return;
  }
  timer_.SetEnabled(true);
}

void TSound_player::Stop() {
  tickCount_ = 0;
  timer_.SetEnabled(false);
  output_->Stop();
}

void TSound_player::Pause() {
  output_->Pause();
  timer_.SetEnabled(false);
}

void TSound_player::Resume() {
  if (output_->Status() != AudioStatus::Paused) return;
  output_->Resume();
  timer_.SetEnabled(true);
}

int TSound_player::GetStatus() { return static_cast<int>(output_->Status()); }

// Turns output bytes into milliseconds: at 8000 bytes a second, 12000 bytes played give 1500; a
// format with no bytes a second gives 0.
std::int64_t TSound_player::GetPosition() {
  const int perSecond = decoder_.Format().BytesPerSecond();
  if (perSecond <= 0) return 0;
  return Round(static_cast<double>(output_->Position()) * 1000 / perSecond);
}

void TSound_player::JumpTo(int percent) {
  if (output_->Status() == AudioStatus::Idle || !decoder_.IsOpen()) return;
  // Example: 50 percent of a 441000-frame sound seeks to frame 220500; 150 is held to 100, which
  // reaches TotalFrames and ends the decoder.
  const double fraction = std::clamp(percent, 0, 100) / 100.0;
  decoder_.SeekFrame(Round(fraction * static_cast<double>(decoder_.TotalFrames())));
}

void TSound_player::SetVolume(int value) {
  if (!SetIfChanged(volume_, value)) return;
  volumeChosen_ = true;
  if (output_->Status() != AudioStatus::Idle) output_->SetVolume(value);
}

int TSound_player::GetVolume() { return output_->Status() == AudioStatus::Idle ? 0 : output_->Volume(); }

void TSound_player::OutputDone() {
  // Reports end with the sound.
  tickCount_ = 0;
  timer_.SetEnabled(false);
  // work_ is emptied before OnDone runs, so a Play from the handler stores its own work while this
  // scope keeps the old one open.
  const PostedWorkScope work(std::exchange(work_, {}));
  if (auto done = OnDone) done();
}

void TSound_player::TimerTick() {
  // Only every 19th tick goes on; with no OnPosition, or for a WAV sound, the count is just reset.
  if (++tickCount_ < kTicksPerReport) return;
  tickCount_ = 0;
  if (!OnPosition || kind_ != kOggVorbis) return;
  std::string position = std::to_string(GetPosition());
  TSendOut report = OnPosition;
  const PostedWorkScope work(work_);
  report(position);
}

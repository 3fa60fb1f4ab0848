#include "viewer/media/viewmedia.h"

#include "base/entities.h"
#include "platform/canvas.h"
#include "platform/wavechannel.h"
#include "sound/sound_player.h"
#include "sound/sound_recorder.h"
#include "sound/soundcardnotice.h"
#include "sound/soundlibraries.h"
#include "viewer/media/booksounds.h"
#include "viewer/media/soundthenrun.h"

ViewMedia::ViewMedia(TCanvas& Canvas) : canvas_(Canvas) {
  if (SoundLibrariesPresent()) {
    player_ = std::make_unique<TSound_player>();
    player_->OnDone = [this] {
      if (OnPlayerDone) OnPlayerDone();
    };
    player_->OnPosition = [this](std::string& msg) {
      if (OnPlayerPosition) OnPlayerPosition(msg);
    };
  }
  strokes_.SetCanvas(&canvas_);
}

ViewMedia::~ViewMedia() = default;

TSound_Recorder& ViewMedia::MadeRecorder() {
  if (!recorder_) {
    recorder_ = std::make_unique<TSound_Recorder>();
    recorder_->OnSendOut = [this](std::string& msg) {
      if (OnRecorderDone) OnRecorderDone(msg);
    };
  }
  return *recorder_;
}

bool ViewMedia::LoadSound(const std::string& Name) {
  soundBuffer_.Clear();
  if (OnLoadResource) OnLoadResource(Name, soundBuffer_);
  return soundBuffer_.Size() > 0;
}

bool ViewMedia::LoadSoundFor(const std::string& Name, SoundThenRun& Delay) {
  Delay.Cancel();
  return LoadSound(Name);
}

void ViewMedia::PlaySound(const std::string& Name, SoundThenRun& Delay) {
  if (!LoadSoundFor(Name, Delay)) return;
  switch (KindOfSound(Name)) {
    case SoundKind::Wave:
      TellIfNoSoundCard();
      Current<WaveChannel>().Play(SoundBytes());
      break;
    case SoundKind::OggVorbis: PlayOggSound(); break;
    case SoundKind::None: break;
  }
}

bool ViewMedia::PlaySoundThenRun(const std::string& Name, const std::string& Call, SoundThenRun& Delay) {
  const std::string then = DecodeAmpersand(Call);
  if (then.empty() || !LoadSoundFor(Name, Delay)) return false;
  const std::string_view sound = SoundBytes();
  switch (KindOfSound(Name)) {
    case SoundKind::Wave:
      if (!WaveLength(sound)) return false;
      TellIfNoSoundCard();
      return Delay.PlayWave(sound, then);
    case SoundKind::OggVorbis:
      if (const std::optional<std::int64_t> length = PlayOggSoundForLength()) {
        Delay.RunAfter(*length, then);
        return true;
      }
      return false;
    case SoundKind::None: return false;
  }
  return false;
}

TSound_player* ViewMedia::AimPlayer() {
  if (!player_) return nullptr;
  player_->Stop();
  player_->SetKind(TSound_player::kOggVorbis);
  player_->SetStream(&soundBuffer_);
  return player_.get();
}

bool ViewMedia::PlayOggSound() {
  TSound_player* player = AimPlayer();
  if (!player) return false;
  player->Play();
  return true;
}

std::optional<std::int64_t> ViewMedia::PlayOggSoundForLength() {
  TSound_player* player = AimPlayer();
  if (!player) return std::nullopt;
  const std::int64_t length = player->GetLength();
  player->Play();
  return length;
}

void ViewMedia::StartMouseRecording() {
  mouseRecording_ = true;
  strokes_.ShowAll = true;
}

void ViewMedia::StopMouseRecording() {
  mouseRecording_ = false;
  strokeActive_ = false;
}

bool ViewMedia::StrokePress(TMouseButton Button, int X, int Y) {
  if (!mouseRecording_ || Button != mbLeft) return false;
  canvas_.MoveTo(X, Y);
  strokes_.AddPoint(TActionEntry::kMoveTo, X, Y);
  strokeActive_ = true;
  return true;
}

bool ViewMedia::StrokeMove(int X, int Y) {
  if (!mouseRecording_) return false;
  // Between strokes the recorder still keeps the mouse from the page.
  if (!strokeActive_) return true;
  {
    StrokePen pen(canvas_);
    canvas_.LineTo(X, Y);
  }
  strokes_.AddPoint(TActionEntry::kLineTo, X, Y);
  return true;
}

bool ViewMedia::StrokeRelease(TMouseButton Button) {
  if (!mouseRecording_ || Button != mbLeft) return false;
  strokeActive_ = false;
  return true;
}

void ViewMedia::RedrawStrokes() {
  if (strokes_.ShowAll) strokes_.DrawAll();
}

/*
 * Adapts TSound_player to BackgroundPlayer by forwarding each call and relaying its end event to
 * OnDone.
 */
#include "shell/sounds/backgroundplayer.h"

#include "sound/sound_player.h"

namespace {

class SoundPlayerBackground : public BackgroundPlayer {
public:
  SoundPlayerBackground() {
    player_.SetKind(TSound_player::kOggVorbis);
    // Reads OnDone at call time, so a handler set or cleared later is honoured.
    player_.OnDone = [this] {
      if (OnDone) OnDone();
    };
  }
  void Stop() override {
    // Resets the kind before stopping so the next Play decodes Ogg Vorbis.
    player_.SetKind(TSound_player::kOggVorbis);
    player_.Stop();
  }
  void Play(TMemoryStream* Stream) override {
    // The stream is only pointed to; the caller keeps it alive while it plays.
    player_.SetStream(Stream);
    player_.Play();
  }
  void Pause() override { player_.Pause(); }
  void Resume() override { player_.Resume(); }
  int GetStatus() override { return player_.GetStatus(); }
  std::int64_t GetPosition() override { return player_.GetPosition(); }
  std::int64_t GetLength() override { return player_.GetLength(); }
  void JumpTo(int Percent) override { player_.JumpTo(Percent); }
  void SetVolume(int Value) override { player_.SetVolume(Value); }

private:
  TSound_player player_;
};

}  // namespace

std::unique_ptr<BackgroundPlayer> MakeSoundPlayer() { return std::make_unique<SoundPlayerBackground>(); }

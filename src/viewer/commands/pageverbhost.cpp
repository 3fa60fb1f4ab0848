#include "viewer/commands/pageverbhost.h"

#include <optional>

#include "base/entities.h"
#include "base/gbk.h"
#include "platform/wavechannel.h"
#include "sound/soundcardnotice.h"
#include "viewer/commandhost.h"
#include "viewer/soundthenrun.h"

namespace {

enum class SoundKind { None, Wave, OggVorbis };

// By the name: ".WAV" anywhere in it, else ".OGG", in any case.
SoundKind KindOf(const std::string& name) {
  const std::string upper = gbk::upper(name);
  if (gbk::find(upper, ".WAV") != std::string::npos) return SoundKind::Wave;
  if (gbk::find(upper, ".OGG") != std::string::npos) return SoundKind::OggVorbis;
  return SoundKind::None;
}

}  // namespace

void PageVerbHost::PlaySound(const std::string& Sound) {
  if (!view_.LoadSound(Sound)) return;
  switch (KindOf(Sound)) {
    case SoundKind::Wave:
      TellIfNoSoundCard();
      Current<WaveChannel>().Play(view_.SoundBytes());
      break;
    case SoundKind::OggVorbis: view_.PlayOggSound(); break;
    case SoundKind::None: break;
  }
}

void PageVerbHost::PlaySoundThenRun(const std::string& Sound, const std::string& Call) {
  const std::string then = DecodeAmpersand(Call);
  if (then.empty() || !view_.LoadSound(Sound)) return;
  const std::string_view sound = view_.SoundBytes();
  switch (KindOf(Sound)) {
    case SoundKind::Wave:
      if (!WaveLength(sound)) return;
      TellIfNoSoundCard();
      view_.PlayWaveThenRun(sound, then);
      break;
    case SoundKind::OggVorbis:
      if (const std::optional<std::int64_t> length = view_.PlayOggSoundForLength()) view_.RunAfter(*length, then);
      break;
    case SoundKind::None: return;
  }
}

TTimerList* PageVerbHost::NamedTimers() { return view_.Timers(); }

TStringListList* PageVerbHost::NamedStringLists() { return view_.StringLists(); }

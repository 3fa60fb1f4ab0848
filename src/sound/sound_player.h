#pragma once
// The player of one sound held in memory: a WAV sound goes to the
// process-wide WAV channel (no pause, stop or done event); an Ogg Vorbis
// sound is decoded here and played on an output of the audio device, with
// pause, resume, seeking in percent, a volume, a report of the time played
// every 1.9 seconds and a done event. The viewer and the background sound
// list each own one. A playback's reports and its done event are the work's
// that started it: they come with its account open and its sender's
// rights in force (base/postedwork.h), so that a page whose handler plays
// its sound again at every end keeps drawing on one budget, and a handler
// that a call from another page set going does no more than that call.
#include <cstdint>
#include <functional>
#include <memory>

#include "base/events.h"
#include "base/postedwork.h"
#include "base/streams.h"
#include "platform/audiodevice.h"
#include "platform/timer.h"
#include "sound/vorbisdecoder.h"

class TSound_player {
public:
  // Kinds of sound.
  static constexpr int kWave = 1;
  static constexpr int kOggVorbis = 2;

  TSound_player();
  ~TSound_player();
  TSound_player(const TSound_player&) = delete;
  TSound_player& operator=(const TSound_player&) = delete;

  void SetKind(int kind) { kind_ = kind; }
  // Keeps the owner's stream (not copied, never freed here) and rewinds it.
  void SetStream(TMemoryStream* stream);

  // Milliseconds: a WAV sound's length by its header; an Ogg Vorbis sound's
  // length plus 2000; 0 for what cannot be read (with a message for Ogg).
  std::int64_t GetLength();
  void Play();
  // Ends an Ogg Vorbis playback, with its done event.
  void Stop();
  void Pause();
  void Resume();
  // 0 playing, 1 paused, 2 idle; a WAV sound leaves it idle.
  int GetStatus();
  // Milliseconds played.
  std::int64_t GetPosition();
  // Moves an Ogg Vorbis playback to `percent` of the sound (held to 0..100).
  void JumpTo(int percent);
  // Hundredths of a decibel, -10000 (silent) to 0 (full).
  void SetVolume(int value);
  // The playback's volume; 0 while nothing plays.
  int GetVolume();

  // An Ogg Vorbis playback has ended: played out or stopped.
  std::function<void()> OnDone;
  // The milliseconds played, as decimal text, every 19 ticks of 100 ms.
  TSendOut OnPosition;

private:
  void OutputDone();
  void TimerTick();

  int kind_ = 0;
  TMemoryStream* sound_ = nullptr;
  int volume_ = kSilentVolume;
  // Whether a volume was set; until then playbacks start at full volume.
  bool volumeChosen_ = false;
  int tickCount_ = 0;
  // Declared before the output that reads from it, so that it goes last.
  VorbisDecoder decoder_;
  std::unique_ptr<AudioOutput> output_;
  TTimer timer_;
  // The work that started the playback.
  PostedWork work_;
};

#pragma once
// What the background sound list needs of a sound player: one Ogg Vorbis
// sound from memory, with pause, resume, seeking in per cent, a volume and
// an event at the end of each playback (played out or stopped). The reader
// plays through the sound player; tests give a recording one.
#include <cstdint>
#include <functional>
#include <memory>

#include "base/streams.h"

class BackgroundPlayer {
public:
  // Status as the sound player reports it.
  static constexpr int kPlaying = 0;
  static constexpr int kPaused = 1;
  static constexpr int kIdle = 2;

  virtual ~BackgroundPlayer() = default;
  // Ends a playback (its end event follows) and lets go of its stream.
  virtual void Stop() = 0;
  // Plays the Ogg Vorbis sound in `Stream` (kept, not copied).
  virtual void Play(TMemoryStream* Stream) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual int GetStatus() = 0;
  // Milliseconds.
  virtual std::int64_t GetPosition() = 0;
  virtual std::int64_t GetLength() = 0;
  virtual void JumpTo(int Percent) = 0;
  // -10000 (silent) to 0 (full).
  virtual void SetVolume(int Value) = 0;

  std::function<void()> OnDone;
};

// The player over the sound player of the viewer's kind.
std::unique_ptr<BackgroundPlayer> MakeSoundPlayer();

#pragma once
// "Play a sound, then run a call", which the page view, nested documents and
// self-drawn controls each own: the call text waits for the sound's length
// and then runs once, on the account of the work that asked for it and with
// no more than the rights of the call that did (base/postedwork.h). A later
// sound stops the wait, so a call still waiting is dropped; a sound of no
// length schedules nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/postedwork.h"
#include "platform/timer.h"

// The arguments of PLAYSOUNDTHENRUN: the sound, the first item with every
// double quote deleted, and the call text, the rest trimmed, one final ","
// deleted and its "&quot;" forms decoded.
struct SoundCall {
  std::string Sound;
  std::string Call;
};
SoundCall ReadSoundCall(std::string_view Args);

// The playing time of a WAV sound in memory: data size x 1000 / average
// bytes per second, rounded to the nearest millisecond (0 when the rate is
// 0); nothing when its header cannot be read.
std::optional<std::int64_t> WaveLength(std::string_view Bytes);

class SoundThenRun {
public:
  // The timer's interval before the first sound.
  static constexpr int kFirstInterval = 1000;

  SoundThenRun();
  SoundThenRun(const SoundThenRun&) = delete;
  SoundThenRun& operator=(const SoundThenRun&) = delete;

  // Runs the call text once its sound has played; set by the owner.
  std::function<void(const std::string& Call)> OnRun;

  // Drops the call that waits for an earlier sound.
  void Cancel() { timer_.SetEnabled(false); }
  // Plays a WAV sound and runs the call after its length; false, with
  // nothing played, when the sound's header cannot be read.
  bool PlayWave(std::string_view Bytes, const std::string& Call);
  // Runs the call after a sound that the owner plays itself.
  void RunAfter(std::int64_t LengthMs, const std::string& Call);

  const TTimer& Timer() const { return timer_; }
  // Kept after it ran, until the next sound.
  const std::string& PendingCall() const { return pendingCall_; }

private:
  void Tick();

  TTimer timer_;
  std::string pendingCall_;
  // The work that asked for the call: the call runs on its account, with
  // its sender's rights.
  PostedWork work_;
};

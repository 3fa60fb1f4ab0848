#pragma once
// The page view's sound and pen devices: the Ogg Vorbis player (none when
// the sound libraries are missing; WAV sound still plays on the WAV
// channel), the sound recorder (made when a script first needs it), the
// buffer that holds the last sound of the book loaded, and the mouse
// recorder, which records pen strokes on the view's canvas while it runs
// and shares its strokes with the replay that scripts load.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/events.h"
#include "base/streams.h"
#include "platform/mouse.h"
#include "viewer/media/actionrecorder.h"

class SoundThenRun;
class TCanvas;
class TSound_player;
class TSound_Recorder;

class ViewMedia {
public:
  // Strokes are drawn on `Canvas`, which outlives this.
  explicit ViewMedia(TCanvas& Canvas);
  ~ViewMedia();
  ViewMedia(const ViewMedia&) = delete;
  ViewMedia& operator=(const ViewMedia&) = delete;

  // --- Events, wired by the owner ---
  // The player's playback has ended.
  std::function<void()> OnPlayerDone;
  // The milliseconds the player has played, as decimal text.
  TSendOut OnPlayerPosition;
  // The sound recorder's notices ("SRDONE" when its sound has played).
  TSendOut OnRecorderDone;
  // Fills the stream with the named resource of the page.
  std::function<void(const std::string& Name, TMemoryStream& Stream)> OnLoadResource;

  // --- Sound ---
  // Null without the sound libraries.
  TSound_player* Player() { return player_.get(); }
  // Null until MadeRecorder made it.
  TSound_Recorder* Recorder() { return recorder_.get(); }
  // The recorder, made on the first call.
  TSound_Recorder& MadeRecorder();
  // Loads the named sound into the sound buffer in place of the one before;
  // false when it was not found (empty).
  bool LoadSound(const std::string& Name);
  // The sound loaded last.
  std::string_view SoundBytes() const { return soundBuffer_.Bytes(); }
  // Plays the loaded sound as Ogg Vorbis in place of what the player
  // played; false without a player.
  bool PlayOggSound();
  // The same, giving the sound's length as the player reckons it before it
  // plays; nothing without a player.
  std::optional<std::int64_t> PlayOggSoundForLength();

  // --- The book's sounds, WAV or Ogg Vorbis by their names ---
  // Plays the named sound; a later sound drops the call that `Delay` keeps
  // waiting for the end of an earlier one.
  void PlaySound(const std::string& Name, SoundThenRun& Delay);
  // Runs the call through `Delay` once the sound has played: after its
  // length by the WAV header, or the player's length of an Ogg Vorbis sound
  // (with its 2 seconds more). A length of 0 never runs it. Whether the call
  // now waits in `Delay` in place of any earlier one; false leaves a call
  // that waits as it was, or none when the sound stopped it.
  bool PlaySoundThenRun(const std::string& Name, const std::string& Call, SoundThenRun& Delay);

  // --- Pen strokes and the mouse recorder ---
  // The strokes recorded from the mouse or loaded by a script.
  TActionRecorder& Strokes() { return strokes_; }
  const TActionRecorder& Strokes() const { return strokes_; }
  // While the mouse recorder runs, the left button draws strokes instead of
  // reaching the page, and every stroke is redrawn after each paint.
  void StartMouseRecording();
  void StopMouseRecording();
  bool MouseRecording() const { return mouseRecording_; }
  // A left-button press has started a stroke that its release ends.
  bool StrokeActive() const { return strokeActive_; }
  // The mouse at a control point; each gives whether the mouse recorder took
  // the event, so that it goes no further.
  bool StrokePress(TMouseButton Button, int X, int Y);
  bool StrokeMove(int X, int Y);
  bool StrokeRelease(TMouseButton Button);
  // Redraws every stroke when the mouse recorder has asked for it.
  void RedrawStrokes();

private:
  // Stops the player and gives it the loaded sound as Ogg Vorbis; null
  // without a player.
  TSound_player* AimPlayer();
  // Loads the sound, dropping the call that waits for an earlier one.
  bool LoadSoundFor(const std::string& Name, SoundThenRun& Delay);

  TCanvas& canvas_;
  // Declared before the player, which reads it while it plays.
  TMemoryStream soundBuffer_;
  std::unique_ptr<TSound_player> player_;
  std::unique_ptr<TSound_Recorder> recorder_;
  TActionRecorder strokes_;
  bool mouseRecording_ = false;
  bool strokeActive_ = false;
};

#pragma once
// What the sound command family asks of the page view: the book's sounds
// played by their kind, and the view's sound and pen devices (the stroke
// replay and mouse recorder, the sound recorder, the Ogg Vorbis player),
// which the commands drive as they are.
#include <string>

class ViewMedia;

class SoundRole {
public:
  virtual ~SoundRole() = default;

  virtual ViewMedia& Media() = 0;
  // The page's sound of that name, played by the kind its name gives; a
  // later sound drops the call that waits for the end of an earlier one.
  virtual void PlaySound(const std::string& Sound) = 0;
  // Runs the call once the sound has played (ViewMedia::PlaySoundThenRun).
  virtual void PlaySoundThenRun(const std::string& Sound, const std::string& Call) = 0;
};

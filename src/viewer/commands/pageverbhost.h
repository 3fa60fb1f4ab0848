#pragma once
// The page view as the host of the verbs it shares with self-drawn
// controls and nested documents (viewer/scripting/hostverbs.h): the book's sounds, WAV or
// Ogg Vorbis by their names, played as the view's sound role plays them,
// and the page's named timers and string lists.
#include <string>

#include "viewer/scripting/hostverbs.h"

class ListRole;
class SoundRole;

class PageVerbHost final : public VerbHost {
public:
  PageVerbHost(SoundRole& Sounds, ListRole& Lists) : sounds_(Sounds), lists_(Lists) {}

  // A later sound drops the call that waits for the end of an earlier one.
  void PlaySound(const std::string& Sound) override;
  // Runs the call once the sound has played: after its length by the WAV
  // header, or the player's length of an Ogg Vorbis sound (with its 2
  // seconds more). A length of 0 never runs it.
  void PlaySoundThenRun(const std::string& Sound, const std::string& Call) override;
  // The page's named timers and string lists.
  TTimerList* NamedTimers() override;
  TStringListList* NamedStringLists() override;

private:
  SoundRole& sounds_;
  ListRole& lists_;
};

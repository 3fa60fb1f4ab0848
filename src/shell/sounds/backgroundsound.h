#pragma once
// The background sound list: Ogg Vorbis sounds of book packages, played
// one after another (or one of them over and over) independent of the open
// book, and kept between runs in a file of scrambled lines: the current
// entry, the saved play position, the mode, then one entry a line,
// index "|" id "|" package "|" member "|".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/streams.h"
#include "platform/timer.h"
#include "shell/sounds/backgroundplayer.h"

struct TBackGroundNode {
  // -1 for a single sound, 1 to n for a series; with Id it names the entry.
  int Index = -1;
  std::string Id;
  // The book package's full path, and the sound's member without ".ogg".
  std::string Package;
  std::string Member;
};

class TBackGroundSound {
public:
  explicit TBackGroundSound(std::unique_ptr<BackgroundPlayer> Player);
  // Keeps the play position of a playing sound and saves the list to the
  // install folder's system\MDC.shl.
  ~TBackGroundSound();
  TBackGroundSound(const TBackGroundSound&) = delete;
  TBackGroundSound& operator=(const TBackGroundSound&) = delete;

  // Reads the file at the system path; entries whose package is gone (or
  // not named, or not inside the install folder) or whose line would not
  // read back the same are dropped and
  // the file is written again without them. A damaged line ends the
  // reading, keeping what came before it.
  void LoadList(const std::string& Path);
  // An empty list deletes the file.
  void SaveList(const std::string& Path) const;
  // `Entry` as a file line before scrambling; false when an entry with the
  // same id and index is listed, when its package is not a file inside the
  // install folder, or when the entry's line would not read
  // back the same (a field ending in half a character, or beginning with a
  // double quote without being one quoted item).
  bool AddEntry(const std::string& Entry);
  // Nothing plays when the entry's package is no longer a file inside the
  // install folder.
  void PlayEntry(int Position);
  void Play();
  void Stop();
  void PlayNext();
  void PlayPrevious();
  void PlayFirst();
  void PlayLast();
  void SetVolume(int Value);
  void TrackEnded();
  void TimerTick();
  void Clear();

  int Count() const { return static_cast<int>(Entries.size()); }
  BackgroundPlayer& Player() { return *player_; }

  std::vector<TBackGroundNode> Entries;
  int CurrentIndex = -1;
  // Milliseconds to resume at; -1: none.
  std::int64_t SavedPosition = -1;
  // -1 plays the list through; n >= 0 repeats entry n.
  int Mode = -1;
  TTimer Timer;
  TMemoryStream Stream;

private:
  // Idle: starts `idle` at once; playing: sets CurrentIndex to `playing`
  // and stops, so that the end of the sound advances to the wanted entry.
  void Move(int idle, int playing);

  std::unique_ptr<BackgroundPlayer> player_;
};

#pragma once
// The sound recorder of a viewer: records from the sound card into a WAV
// file in memory (PCM, 8000 Hz, 16 bits, mono), plays that recording or one
// of its numbered slots back, and moves slots to and from files and
// streams. The viewer's script commands drive it; it tells the viewer
// "SRDONE" when a playback has ended, with the account of the work that
// started the playback open and its sender's rights in force
// (base/postedwork.h).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "base/postedwork.h"
#include "base/streams.h"
#include "platform/audiodevice.h"
#include "platform/wavesource.h"

class TSound_Recorder {
public:
  // States.
  static constexpr std::uint8_t kIdle = 0;
  static constexpr std::uint8_t kRecording = 1;
  static constexpr std::uint8_t kPlaying = 2;  // also while paused

  TSound_Recorder();
  ~TSound_Recorder();
  TSound_Recorder(const TSound_Recorder&) = delete;
  TSound_Recorder& operator=(const TSound_Recorder&) = delete;

  // When idle, starts a new recording; otherwise says the device is busy.
  void StartRecord();
  // Ends a recording; the recording is a whole WAV file at once.
  void StopRecord();
  void PlayRecording();
  // Ends a playback, with its "SRDONE".
  void StopSound();
  void PauseSound();
  void ResumeSound();
  // Ends playback and recording and drops the recording and every slot.
  void Clear();

  // Slot numbers count from 1; numbers outside 1..SlotCount are ignored.
  // The count is taken as one byte; slots are made only once.
  void PrepareSlots(int count);
  void SaveToSlot(int n);
  void PlaySlot(int n);
  // Paths follow the path rule for names from books, under data\; a refused
  // name writes nothing and reads as a missing file. File errors reach the
  // caller.
  void SaveSlotToFile(int n, std::string_view path);
  void LoadSlotFromFile(int n, std::string_view path);
  // Writes the slot at `stream`'s position and rewinds `stream`.
  void SaveSlotToStream(int n, TStream& stream);

  std::uint8_t State() const { return state_; }
  std::uint8_t SlotCount() const { return slotCount_; }
  // The slot last saved to, from 0.
  std::uint8_t CurrentSlot() const { return currentSlot_; }
  const TMemoryStream& Recording() const { return recording_; }

  // Receives "SRDONE" when a playback has ended.
  TSendOut OnSendOut;

private:
  void Capture(std::string_view pcm);
  void RecordDone();
  void PlaybackDone();
  // Plays a WAV file; false, with a message, when it cannot.
  bool Play(TMemoryStream& sound);
  TMemoryStream* PresentSlot(int n);

  TMemoryStream recording_;
  std::uint32_t recorded_ = 0;  // sample bytes in the recording
  std::vector<std::unique_ptr<TMemoryStream>> slots_;
  std::uint8_t slotCount_ = 0;
  std::uint8_t currentSlot_ = 0;
  std::uint8_t state_ = kIdle;
  std::unique_ptr<AudioInput> input_;
  // Declared before the output that reads from it, so that it goes last.
  std::unique_ptr<WaveSource> playing_;
  std::unique_ptr<AudioOutput> output_;
  // The work that started the playback.
  PostedWork work_;
};

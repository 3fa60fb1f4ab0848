/*
 * Drives the sound recorder against a fake clock, audio device and dialog box. Capture grows a
 * wave file as the clock advances, and the recording or a numbered slot is played back through the
 * device. The fixture records by starting, advancing time and stopping, and reads a slot by saving
 * it to a fresh stream. Tests check the header at every moment and at the time limit, slot
 * numbering and range, and the busy refusal. They also cover pause and resume, the account and
 * rights its end callback runs under, file names kept inside the data folder, and Clear.
 */
#include "sound/sound_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/limits/workaccount.h"
#include "base/pagerights.h"
#include "platform/fakes/fakeaudiodevice.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/wavefile.h"
#include "support/temp_folder.h"

namespace {

constexpr PcmFormat kVoice{8000, 1, 16};  // 16000 bytes a second
// "系统正在处理声音，请稍候再试！"
const std::string kBusy =
    "\xCF\xB5\xCD\xB3\xD5\xFD\xD4\xDA\xB4\xA6\xC0\xED\xC9\xF9\xD2\xF4\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2\xD4\xD9\xCA\xD4"
    "\xA3\xA1";

std::uint32_t Le32At(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Little-endian: the byte at at+3 goes in first and each lower byte is shifted in below it, so
  // bytes 01 02 00 00 give 0x0201 = 513; the unsigned char cast keeps a byte of 0x80 or more from
  // sign-extending.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// `size` bytes of `pattern`, repeated.
std::string Repeat(const std::string& pattern, std::size_t size) {
  std::string out;
  while (out.size() < size) out += pattern;
  // Trims the last, partial copy: pattern abc with size 7 gives abcabca.
  out.resize(size);
  return out;
}

struct Recorder : testing::Test {
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  FakeAudioDevice device;
  ScopedService<AudioDevice> useDevice{device};
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
  TSound_Recorder recorder;
  std::vector<std::string> sent;

  Recorder() {
    recorder.OnSendOut = [this](std::string& msg) { sent.push_back(msg); };
  }

  // One recording of `ms` milliseconds of clock time.
  void Record(std::int64_t ms) {
    recorder.StartRecord();
    clock.Advance(ms);
    recorder.StopRecord();
  }
  // Empty for a slot that holds nothing or is out of range, as the slot tests show.
  std::string Slot(int n) {
    TMemoryStream out;
    recorder.SaveSlotToStream(n, out);
    return out.Bytes();
  }
};

TEST_F(Recorder, RecordingIsAWholeWaveFileAtEveryMoment) {
  device.CapturePattern = "\x01\x02\x03\x04";
  recorder.StartRecord();
  EXPECT_EQ(recorder.State(), TSound_Recorder::kRecording);
  clock.Advance(500);
  std::optional<WaveInfo> info = ReadWaveHeader(recorder.Recording().Bytes());
  ASSERT_TRUE(info);
  // 500 ms at 16000 bytes a second is 8000 bytes, already in the header while recording goes on.
  EXPECT_EQ(info->DataSize, 8000u);
  clock.Advance(1000);
  recorder.StopRecord();
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);
  const std::string& bytes = recorder.Recording().Bytes();
  // 1500 ms gives 24000 data bytes plus the 44-byte header; the stream is left rewound, and a
  // recording alone sends no SRDONE.
  ASSERT_EQ(bytes.size(), 24044u);
  EXPECT_EQ(Le32At(bytes, 4), 24036u);  // the file's size less 8
  EXPECT_EQ(bytes.substr(0, 44), WaveHeader(kVoice, 24000));
  EXPECT_EQ(bytes.substr(44), Repeat("\x01\x02\x03\x04", 24000));
  EXPECT_EQ(const_cast<TMemoryStream&>(recorder.Recording()).Position(), 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(Recorder, RecordingStopsByItselfAtTheTimeLimitWithoutPadding) {
  recorder.StartRecord();
  // Recording stops at 6000 s, 6000 × 16000 = 96000000 data bytes; the 5000 ms past the limit add
  // nothing, and the size at offset 4 is 96000000 + 36.
  clock.Advance(6000 * 1000 + 5000);
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);
  const std::string& bytes = recorder.Recording().Bytes();
  ASSERT_EQ(bytes.size(), 44u + 96000000u);
  EXPECT_EQ(Le32At(bytes, 4), 96000036u);
  EXPECT_EQ(Le32At(bytes, 40), 96000000u);
}

TEST_F(Recorder, SlotsAreMadeOnceNumberedFromOneAndPlayTheirOwnSound) {
  // Only the first PrepareSlots sets the count; the second, larger one is ignored.
  recorder.PrepareSlots(3);
  recorder.PrepareSlots(5);
  EXPECT_EQ(recorder.SlotCount(), 3);
  device.CapturePattern = "A";
  Record(500);
  const std::string first = recorder.Recording().Bytes();
  // Slots run from 1 to the count, so 0 and 4 are out of range and change nothing.
  recorder.SaveToSlot(0);
  recorder.SaveToSlot(4);
  EXPECT_EQ(recorder.CurrentSlot(), 0);
  for (int n = 0; n <= 4; ++n) EXPECT_EQ(Slot(n), "") << n;
  recorder.SaveToSlot(2);
  // CurrentSlot reads one less than the slot last saved to: 2 gives 1, then 1 gives 0.
  EXPECT_EQ(recorder.CurrentSlot(), 1);
  device.CapturePattern = "B";
  Record(250);
  recorder.SaveToSlot(1);
  EXPECT_EQ(recorder.CurrentSlot(), 0);
  // Slot 2 keeps the first take even after a new recording.
  EXPECT_EQ(Slot(2), first);

  recorder.PlaySlot(3);  // empty
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);
  recorder.PlaySlot(2);
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  recorder.PlaySlot(1);  // ignored while playing
  clock.Advance(600);
  // Slot 2 holds 500 ms, so 8000 bytes of 'A' play and end within the 600 ms, sending SRDONE once;
  // slot 1 never played.
  ASSERT_EQ(device.Playbacks.size(), 1u);
  EXPECT_EQ(device.Playbacks[0].Format, kVoice);
  EXPECT_EQ(device.Playbacks[0].Played, std::string(8000, 'A'));
  EXPECT_EQ(sent, std::vector<std::string>{"SRDONE"});
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);

  TSound_Recorder other;
  other.PrepareSlots(258);  // one byte of the number
  EXPECT_EQ(other.SlotCount(), 2);
}

// The end of a playback is the work's that started it: it comes with that
// work's account open, so that what it sets going draws on it.
TEST_F(Recorder, ThePlaybacksEndComesOnTheAccountOfTheWorkThatStartedIt) {
  std::vector<limits::WorkAccount*> seen;
  recorder.OnSendOut = [&](std::string&) { seen.push_back(limits::Current()); };
  // A 100 ms take, so each playback ends within the following 200 ms.
  Record(100);
  auto work =
      std::make_shared<limits::WorkAccount>(limits::WorkAccount::Kind::Once, 0, 0, limits::ReaderShares::Fallback());
  {
    limits::AccountScope open(work);
    recorder.PlayRecording();
  }
  clock.Advance(200);
  recorder.PlayRecording();
  clock.Advance(200);
  // The first end runs under the account opened around its start, though that scope had closed;
  // the second, started with none open, sees nullptr.
  EXPECT_EQ(seen, (std::vector<limits::WorkAccount*>{work.get(), nullptr}));
}

// A playback that a call another page sent started ends with no more than
// that sender's rights, as the work it posts would.
TEST_F(Recorder, ThePlaybacksEndComesWithTheRightsOfTheCallThatStartedIt) {
  std::vector<std::optional<PageRights>> seen;
  recorder.OnSendOut = [&](std::string&) { seen.push_back(SentRights::Current()); };
  Record(100);
  {
    const SentRights sent(PageRights::None());
    recorder.PlayRecording();
  }
  clock.Advance(200);
  recorder.PlayRecording();
  clock.Advance(200);
  // The rights go with the first playback only; the second, started outside any SentRights, ends
  // with none.
  EXPECT_EQ(seen, (std::vector<std::optional<PageRights>>{PageRights::None(), std::nullopt}));
}

TEST_F(Recorder, BusyDeviceRefusesANewRecording) {
  recorder.StartRecord();
  // A second StartRecord while recording shows kBusy and leaves the running recording alone.
  recorder.StartRecord();
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kBusy});
  EXPECT_EQ(recorder.State(), TSound_Recorder::kRecording);
  clock.Advance(1000);
  recorder.StopRecord();
  recorder.PlayRecording();
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  // Playback holds the device too, so a recording is refused then and the 1 s take stays 16000 +
  // 44 bytes.
  recorder.StartRecord();
  EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{kBusy, kBusy}));
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  EXPECT_EQ(recorder.Recording().Bytes().size(), 16044u);
  // Stopping a playback early still sends SRDONE.
  recorder.StopSound();
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);
  EXPECT_EQ(sent, std::vector<std::string>{"SRDONE"});
}

TEST_F(Recorder, PauseResumeAndASecondPauseHoldThePlayback) {
  Record(1000);
  recorder.PlayRecording();
  clock.Advance(200);
  recorder.PauseSound();
  clock.Advance(5000);
  recorder.ResumeSound();
  clock.Advance(200);
  recorder.PauseSound();
  clock.Advance(5000);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  // Only unpaused time plays: 200 + 200 ms = 400 ms, or 6400 bytes, and a pause after a resume
  // holds it again.
  EXPECT_EQ(device.Playbacks[0].Played.size(), 6400u);
  recorder.ResumeSound();
  // The 600 ms left end within the 700, completing the 16000 bytes of the 1 s take.
  clock.Advance(700);
  EXPECT_EQ(sent, std::vector<std::string>{"SRDONE"});
  EXPECT_EQ(device.Playbacks[0].Played.size(), 16000u);
}

TEST_F(Recorder, SlotFilesStayUnderTheDataFolder) {
  TempInstall install;
  recorder.PrepareSlots(2);
  Record(100);
  recorder.SaveToSlot(1);
  recorder.SaveSlotToFile(1, "take.wav");
  // A plain name is written under the install's data folder.
  EXPECT_EQ(ReadFileBytes(install.path() / "data" / "take.wav"), recorder.Recording().Bytes());
  using namespace std::string_literals;
  // Names that climb out, start at a root, carry a drive or hold a NUL byte are refused; four
  // names with two calls each give four messages, one per name.
  for (const std::string& refused : {"..\\outside.wav"s, "\\outside.wav"s, "c:outside.wav"s, "other.wav\0"s}) {
    recorder.SaveSlotToFile(1, refused);
    recorder.LoadSlotFromFile(2, refused);
  }
  EXPECT_FALSE(std::filesystem::exists(install.path() / "outside.wav"));
  EXPECT_FALSE(std::filesystem::exists(install.path() / "data" / "other.wav"));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>(4, "Sound file not found!"));

  recorder.LoadSlotFromFile(0, "missing.wav");  // the message comes even for a slot out of range
  EXPECT_EQ(dialogs.boxTexts().size(), 5u);
  // Finds take.wav though the letter case differs.
  recorder.LoadSlotFromFile(2, "TAKE.WAV");
  TMemoryStream stream(std::string("xxxx"));
  stream.SetPosition(2);
  // The slot is written from the stream's position 2, keeping the two bytes before it, and the
  // stream is left at 0.
  recorder.SaveSlotToStream(2, stream);
  EXPECT_EQ(stream.Bytes(), "xx" + recorder.Recording().Bytes());
  EXPECT_EQ(stream.Position(), 0);

  install.write("data/notes.txt", "not a sound");
  // Any file loads into a slot; its format is checked only at play, which shows the message and
  // stays idle.
  recorder.LoadSlotFromFile(2, "notes.txt");
  recorder.PlaySlot(2);
  EXPECT_EQ(dialogs.boxTexts().back(), "Sound format error");
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);
}

TEST_F(Recorder, ClearDropsTheRecordingAndEverySlot) {
  recorder.PrepareSlots(2);
  Record(500);
  recorder.SaveToSlot(2);
  recorder.PlaySlot(2);
  // Clear works mid-playback and leaves no slots, so a later PrepareSlots sets a fresh count, with
  // every slot empty.
  recorder.Clear();
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);
  EXPECT_EQ(recorder.SlotCount(), 0);
  EXPECT_EQ(recorder.CurrentSlot(), 0);
  EXPECT_EQ(recorder.Recording().Bytes(), "");
  recorder.PrepareSlots(4);
  EXPECT_EQ(recorder.SlotCount(), 4);
  EXPECT_EQ(Slot(2), "");
}

}  // namespace

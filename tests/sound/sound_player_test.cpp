/*
 * Drives the sound player against a fake clock, audio device, dialog box and wave channel, so each
 * test plays a sound by advancing time instead of waiting. The fixture loads bytes of a chosen
 * kind into a memory stream that the player reads, counts end callbacks and collects position
 * reports. The tests then check lengths by kind, timed position reports, pause and resume, seeking
 * by percent and volume. They also check what happens with a wrong format or a missing Vorbis
 * module. Status reads 0 while playing, 1 while paused and 2 once stopped or ended, as the checks
 * below show.
 */
#include "sound/sound_player.h"

#include <gtest/gtest.h>

#include "base/installnames.h"
#include "base/limits/workaccount.h"
#include "base/pagerights.h"
#include "platform/fakes/fakeaudiodevice.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakewavechannel.h"
#include "platform/fakes/missingmodules.h"
#include "platform/wavefile.h"
#include "support/ogg_fixture.h"

namespace {

constexpr int kRate = 8000;  // mono, 16000 bytes a second once decoded

// The tone is encoded once, on first use, and the same bytes serve every later test that asks for
// it.
const std::string& Minute() {
  static const std::string sound = EncodeOggTone(60L * kRate, kRate, 1);
  return sound;
}

const std::string& ThreeSeconds() {
  static const std::string sound = EncodeOggTone(3L * kRate, kRate, 1);
  return sound;
}

// The ScopedService members are declared before the player, so the fakes are in place when it is
// built and, members being destroyed in reverse order, still there when it goes.
struct Player : testing::Test {
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  FakeAudioDevice device;
  ScopedService<AudioDevice> useDevice{device};
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
  TMemoryStream sound;
  TSound_player player;
  int done = 0;
  std::vector<std::string> reports;

  Player() {
    player.OnDone = [this] { ++done; };
    player.OnPosition = [this](std::string& msg) { reports.push_back(msg); };
  }
  // Assigns into the same stream object, so the address given to SetStream is the same for every
  // load.
  void Load(int kind, const std::string& bytes) {
    sound = TMemoryStream(bytes);
    player.SetKind(kind);
    player.SetStream(&sound);
  }
  // The bytes the device received for the latest playback; needs at least one playback, since
  // back() on an empty list is undefined.
  const std::string& Played() { return device.Playbacks.back().Played; }
};

TEST_F(Player, LengthsByKind) {
  // An 8000 Hz mono 8-bit wave of 20000 data bytes lasts 20000 / 8000 = 2.5 s, the 2500 expected
  // below.
  const std::string wav = WaveHeader(PcmFormat{8000, 1, 8}, 20000) + std::string(20000, '\x80');
  const struct {
    int kind;
    std::string bytes;
    std::int64_t length;
    bool message;
  } cases[] = {
      {TSound_player::kOggVorbis, Minute(), 62000, false},  // two seconds more than it lasts
      {TSound_player::kOggVorbis, wav, 0, true},           {TSound_player::kWave, wav, 2500, false},
      {TSound_player::kWave, Minute(), 0, false},          {3, Minute(), 0, false},
  };
  // Each case clears the recorded boxes first, so only this load's message is compared; only the
  // Ogg kind given wave bytes shows one, while the other mismatch and the unknown kind 3 give
  // length 0 silently.
  for (const auto& c : cases) {
    dialogs.calls.clear();
    Load(c.kind, c.bytes);
    EXPECT_EQ(player.GetLength(), c.length) << c.kind << " " << c.length;
    EXPECT_EQ(dialogs.boxTexts(),
              c.message ? std::vector<std::string>{"Unknow sound file format!"} : std::vector<std::string>{})
        << c.kind << " " << c.length;
  }
}

TEST_F(Player, PositionIsReportedEvery19TicksWhilePlaying) {
  Load(TSound_player::kOggVorbis, Minute());
  player.Play();
  EXPECT_EQ(player.GetStatus(), 0);
  // Reports come every 1900 ms of play: none at 1899, the first at 1900 and the second at 3800.
  clock.Advance(1899);
  EXPECT_TRUE(reports.empty());
  clock.Advance(1);
  clock.Advance(1900);
  EXPECT_EQ(reports, (std::vector<std::string>{"1900", "3800"}));
  // Paused 200 ms into the third period; the 5000 ms spent paused bring no report.
  clock.Advance(200);
  player.Pause();
  EXPECT_EQ(player.GetStatus(), 1);
  clock.Advance(5000);
  EXPECT_EQ(reports.size(), 2u);
  player.Resume();
  clock.Advance(1699);  // the count goes on from the 2 ticks before the pause
  EXPECT_EQ(reports.size(), 2u);
  // 3800 + 200 + 1700 = 5700, so paused time counts neither toward the next report nor in the
  // position.
  clock.Advance(1);
  EXPECT_EQ(reports.back(), "5700");
  EXPECT_EQ(player.GetPosition(), 5700);
}

TEST_F(Player, DoneComesWhenTheSoundEndsOrIsStoppedAndTheReportsEndWithIt) {
  Load(TSound_player::kOggVorbis, ThreeSeconds());
  player.Play();
  // Three seconds at 16000 decoded bytes a second is 48000 bytes; the sound ends at 3000 ms,
  // before a second report could come at 3800, so only 1900 is reported.
  clock.Advance(3100);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(player.GetStatus(), 2);
  EXPECT_EQ(Played().size(), 48000u);
  clock.Advance(10000);
  EXPECT_EQ(reports, std::vector<std::string>{"1900"});
  // Stopping a sound that has already ended does not call OnDone again.
  player.Stop();
  EXPECT_EQ(done, 1);

  player.Play();
  clock.Advance(500);
  player.Pause();
  // Stopping a paused playback does call OnDone, and it leaves nothing for Resume to restart.
  player.Stop();
  EXPECT_EQ(done, 2);
  EXPECT_EQ(player.GetStatus(), 2);
  player.Resume();  // nothing to resume
  clock.Advance(5000);
  EXPECT_EQ(player.GetStatus(), 2);
  EXPECT_EQ(reports.size(), 1u);
}

// A playback's reports and its end are the work's that started it: they
// come with its account open, so that what they set going draws on it; a
// playback started outside page work brings none.
TEST_F(Player, ThePlaybacksEventsComeOnTheAccountOfTheWorkThatStartedIt) {
  std::vector<limits::WorkAccount*> seen;
  player.OnDone = [&] { seen.push_back(limits::Current()); };
  player.OnPosition = [&](std::string&) { seen.push_back(limits::Current()); };
  Load(TSound_player::kOggVorbis, ThreeSeconds());
  auto work =
      std::make_shared<limits::WorkAccount>(limits::WorkAccount::Kind::Once, 0, 0, limits::ReaderShares::Fallback());
  {
    // The scope closes before the clock moves, so the events see the account only because the
    // playback kept it from Play.
    limits::AccountScope open(work);
    player.Play();
  }
  clock.Advance(3100);
  EXPECT_EQ(seen, (std::vector<limits::WorkAccount*>{work.get(), work.get()})) << "the report, then the end";

  seen.clear();
  // Started with no scope open, the second playback sees no account, not the one the earlier
  // playback had.
  player.Play();
  clock.Advance(3100);
  EXPECT_EQ(seen, (std::vector<limits::WorkAccount*>{nullptr, nullptr}));
}

// A playback that a call another page sent started reports and ends with
// no more than that sender's rights, as the work it posts would.
TEST_F(Player, ThePlaybacksEventsComeWithTheRightsOfTheCallThatStartedIt) {
  std::vector<std::optional<PageRights>> seen;
  player.OnDone = [&] { seen.push_back(SentRights::Current()); };
  player.OnPosition = [&](std::string&) { seen.push_back(SentRights::Current()); };
  Load(TSound_player::kOggVorbis, ThreeSeconds());
  {
    // The sent rights end with this block, before either event fires.
    const SentRights sent(PageRights::None());
    player.Play();
  }
  clock.Advance(3100);
  EXPECT_EQ(seen, (std::vector<std::optional<PageRights>>{PageRights::None(), PageRights::None()}))
      << "the report, then the end";

  seen.clear();
  player.Play();
  clock.Advance(3100);
  EXPECT_EQ(seen, (std::vector<std::optional<PageRights>>{std::nullopt, std::nullopt}));
}

TEST_F(Player, JumpToMovesToThatPercentOfTheSound) {
  Load(TSound_player::kOggVorbis, Minute());
  player.Play();
  clock.Advance(2000);
  std::size_t at = Played().size();
  // JumpTo(0) goes back to the start, so the second after it repeats the first 16000 bytes played.
  player.JumpTo(0);
  clock.Advance(1000);
  EXPECT_EQ(Played().substr(at, 16000), Played().substr(0, 16000));

  at = Played().size();
  // 50 percent of 60 s is 30 s, frame 30 × 8000 = 240000; a separate decoder seeked there supplies
  // the bytes expected.
  player.JumpTo(50);
  clock.Advance(1000);
  VorbisDecoder reference;
  ASSERT_TRUE(reference.Open(sound));
  reference.SeekFrame(30L * kRate);
  std::string half(16000, '\0');
  ASSERT_EQ(reference.ReadPcm(half.data(), 16000), 16000);
  EXPECT_EQ(Played().substr(at, 16000), half);

  // A percent past 100 ends the sound within the next 100 ms, with one OnDone and the stopped
  // status.
  player.JumpTo(150);
  clock.Advance(100);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(player.GetStatus(), 2);
}

TEST_F(Player, VolumeSetBeforePlayingIsAppliedWhenPlayingStarts) {
  Load(TSound_player::kOggVorbis, Minute());
  player.SetVolume(-10000);  // the value it has: nothing changes
  EXPECT_EQ(player.GetVolume(), 0);
  player.Play();
  EXPECT_EQ(player.GetVolume(), 0);
  // While nothing plays the volume reads 0, yet the value set is kept and applied by the next
  // Play.
  player.Stop();
  player.SetVolume(-2000);
  EXPECT_EQ(player.GetVolume(), 0);  // nothing plays
  player.Play();
  EXPECT_EQ(player.GetVolume(), -2000);
  player.SetVolume(-500);
  EXPECT_EQ(player.GetVolume(), -500);
}

TEST_F(Player, WaveSoundGoesToTheChannelWithoutStatusOrDone) {
  RecordingWaveChannel channel;
  ScopedService<WaveChannel> useChannel(channel);
  // A 16-bit wave of 1600 data bytes; the whole file, header included, goes to the channel in one
  // piece and the player counts as stopped at once.
  const std::string wav = WaveHeader(PcmFormat{8000, 1, 16}, 1600) + std::string(1600, 'w');
  Load(TSound_player::kWave, wav);
  player.Play();
  EXPECT_EQ(channel.played, std::vector<std::string>{wav});
  EXPECT_EQ(player.GetStatus(), 2);
  clock.Advance(5000);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Player, StreamThatIsNoOggVorbisShowsTheMessageAndPlaysNothing) {
  // Begins with the Ogg marker but holds no stream after it, so opening fails at Play: the message
  // shows and no playback reaches the device.
  Load(TSound_player::kOggVorbis, "OggS but nothing after it");
  player.Play();
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Unknow sound file format!"});
  EXPECT_EQ(player.GetStatus(), 2);
  clock.Advance(5000);
  EXPECT_TRUE(device.Playbacks.empty());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(done, 0);
}

TEST_F(Player, WithoutTheOggVorbisModuleASoundPlaysNothing) {
  MissingModules missing({installnames::VorbisModule});
  ScopedService<PluginModules> scoped(missing);
  Load(TSound_player::kOggVorbis, ThreeSeconds());
  player.Play();
  EXPECT_EQ(player.GetStatus(), 2);
  clock.Advance(5000);
  EXPECT_TRUE(device.Playbacks.empty());
  // The player asks the module service for the Vorbis module exactly once and, finding it missing,
  // plays nothing.
  EXPECT_EQ(missing.asked, std::vector<std::string>{std::string(installnames::VorbisModule)});
}

}  // namespace

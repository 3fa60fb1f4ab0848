// The sound commands under the fake clock and a fake audio device, on the
// view's real devices: book sounds and the call after them, the player and the volumes, the sound
// recorder and its slot files, the pen-stroke replay and the mouse
// recorder.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/sysutils.h"
#include "command_fixture.h"
#include "platform/fakes/fakeaudiodevice.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakewavechannel.h"
#include "platform/wavefile.h"
#include "sound/sound_player.h"
#include "sound/sound_recorder.h"
#include "sound/soundlibraries.h"
#include "support/ogg_fixture.h"
#include "support/wave_fixture.h"

namespace {

// One second of Ogg Vorbis sound at 8000 frames a second, mono.
const std::string& OneSecondOgg() {
  // The function-local static encodes the tone once and shares it between all tests.
  static const std::string sound = EncodeOggTone(8000, 8000, 1);
  return sound;
}

class SoundCommands : public CommandTest {
protected:
  // x.mp3 holds wave bytes under an .mp3 name, so whatever it plays or fails to play follows from
  // the name and not from the content.
  SoundCommands() {
    view.resources["s.wav"] = SilentWave(8000, 20000);
    view.resources["t.ogg"] = OneSecondOgg();
    view.resources["x.mp3"] = SilentWave(8000, 20000);
  }

  // The view's devices made afresh, with the player when the sound library
  // markers are in system\.
  void RemakeMedia(bool withLibraries) {
    // The marker files are written empty or removed before MakeMedia, since remaking the devices
    // is what decides whether the view gets a player.
    for (const char* name : kSoundLibraryFiles) {
      if (withLibraries) install.write(std::string("system/") + name, "");
      else std::filesystem::remove(install.path() / "system" / name);
    }
    view.MakeMedia();
  }

  TempInstall install;
  FakeAudioDevice device;
  ScopedService<AudioDevice> useDevice{device};
  RecordingWaveChannel wav;
  ScopedService<WaveChannel> useWav{wav};
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
};

// The call after the wave waits 2500 ms: it runs at exactly 2500, not at 2499, and only once;
// &quot in the call text becomes a real quote.
TEST_F(SoundCommands, TheCallAfterAWaveSoundRunsWhenItHasPlayedUnlessAnotherSoundCame) {
  RemakeMedia(false);
  Call("PLAYSOUNDTHENRUN", "\"s.wav\",\"Done(&quot;played&quot;)\",");
  ASSERT_EQ(wav.played.size(), 1u);
  EXPECT_EQ(view.soundDelay.Timer().Interval(), 2500);
  clock.Advance(2499);
  EXPECT_TRUE(Take().empty());
  clock.Advance(1);
  EXPECT_EQ(Take(), CallLog{"view run Done(\"played\")"});
  clock.Advance(5000);
  EXPECT_TRUE(Take().empty()) << "the call runs once";

  // The second PLAYSOUNDTHENRUN is followed 1000 ms later by PLAYSOUND, which drops the waiting
  // call; x.mp3 adds no wave, so the count stays at two.
  Call("PLAYSOUNDTHENRUN", "\"s.wav\",\"Done(&quot;late&quot;)\",");
  clock.Advance(1000);
  Call("PLAYSOUND", "\"x.mp3\",");
  clock.Advance(5000);
  EXPECT_TRUE(Take().empty()) << "a later sound drops the waiting call";
  EXPECT_EQ(wav.played.size(), 2u) << "an .mp3 plays nothing";
}

// The kind comes from the name's extension in any case: .wav goes to the wave channel, .ogg to the
// player, while .mp3 and a missing file play nothing and show no dialog. Given two names, only the
// first plays.
TEST_F(SoundCommands, SoundsPlayByTheKindTheirNameGives) {
  RemakeMedia(true);
  struct Case {
    const char* args;
    std::size_t waves;
    int status;  // the player's: 0 playing, 2 idle
  } cases[] = {
      {"\"S.WaV\",", 1, 2}, {"\"x.mp3\",", 0, 2},           {"\"missing.wav\",", 0, 2},
      {"\"t.OGG\",", 0, 0}, {"\"s.wav\",\"t.ogg\",", 1, 2},
  };
  for (const Case& c : cases) {
    // Each row starts with the player stopped and the wave list empty, so its counts are its own.
    view.media->Player()->Stop();
    wav.played.clear();
    Call("PLAYSOUND", c.args);
    EXPECT_EQ(wav.played.size(), c.waves) << c.args;
    EXPECT_EQ(view.media->Player()->GetStatus(), c.status) << c.args;
  }
  EXPECT_TRUE(dialogs.calls.empty());
}

// GETAUDIOSTATUS answers quoted numbers: 3 before any play and after a stop or the end, 1 while
// playing and 2 while paused. Paused 400 ms in, the next 1000 ms do not count, so the time past
// stays 400. These numbers differ from the player's own GetStatus values checked in the test
// above.
TEST_F(SoundCommands, ThePlayerCommandsAnswerItsStateTimeAndVolume) {
  RemakeMedia(true);
  EXPECT_EQ(Call("GETAUDIOSTATUS"), "\"3\"");
  Call("SETPLAYERVOL", "-2000,");
  Call("PLAYSOUND", "\"t.ogg\",");
  EXPECT_EQ(Call("GETAUDIOSTATUS"), "\"1\"");
  EXPECT_EQ(Call("GETPLAYERVOL"), "-2000");
  clock.Advance(400);
  Call("AUDIOPAUSE");
  EXPECT_EQ(Call("GETAUDIOSTATUS"), "\"2\"");
  clock.Advance(1000);
  EXPECT_EQ(Call("GETAUDIOTIMEPAST"), "\"400\"");
  Call("AUDIOCONTINUE");
  EXPECT_EQ(Call("GETAUDIOSTATUS"), "\"1\"");
  Call("SOUNDJUMP", "\"150\",");
  clock.Advance(600);
  EXPECT_EQ(Call("GETAUDIOSTATUS"), "\"3\"") << "moved to the end";

  Call("PLAYSOUND", "\"t.ogg\",");
  Call("AUDIOSTOP");
  EXPECT_EQ(Call("GETAUDIOSTATUS"), "\"3\"");
  EXPECT_THROW(Call("SETPLAYERVOL", "\"loud\","), EConvertError);
}

// The Ogg sound is one second long, so the call waits 1000 + 2000 = 3000 ms and runs at exactly
// 3000.
TEST_F(SoundCommands, TheCallAfterAnOggSoundWaitsItsLengthAndTwoSecondsMore) {
  RemakeMedia(true);
  Call("PLAYSOUNDTHENRUN", "\"t.ogg\",\"Done(&quot;ogg&quot;)\",");
  EXPECT_EQ(view.soundDelay.Timer().Interval(), 3000);
  clock.Advance(2999);
  EXPECT_TRUE(Take().empty());
  clock.Advance(1);
  EXPECT_EQ(Take(), CallLog{"view run Done(\"ogg\")"});
}

// The level goes into the top byte of both 16-bit channel halves: 128 becomes 0x8000 on each,
// giving 0x80008000. A level of 300 is held to 255, giving 0xFF00 on each, and -5 is held to 0.
TEST_F(SoundCommands, TheDeviceVolumeIsOneLevelOnBothChannels) {
  RemakeMedia(true);
  Call("SETVOL", "128,");
  EXPECT_EQ(device.WaveVolume(), 0x80008000u);
  EXPECT_EQ(Call("GETVOL"), "128");
  Call("SETVOL", "300,");
  EXPECT_EQ(device.WaveVolume(), 0xFF00FF00u) << "held to 255, no spill into the other channel";
  Call("SETVOL", "-5,");
  EXPECT_EQ(Call("GETVOL"), "0");
}

// Without the libraries there is no player: status and time past answer "0", both volumes answer
// empty, and the player commands do nothing. Only the wave sound plays; the Ogg sound reaches
// neither the wave channel nor the device.
TEST_F(SoundCommands, AViewWithoutTheSoundLibrariesHasNoPlayerButPlaysWaveSounds) {
  RemakeMedia(false);
  ASSERT_FALSE(view.media->Player());
  EXPECT_EQ(Call("GETAUDIOSTATUS"), "\"0\"");
  EXPECT_EQ(Call("GETAUDIOTIMEPAST"), "\"0\"");
  EXPECT_EQ(Call("GETPLAYERVOL"), "");
  EXPECT_EQ(Call("GETVOL"), "");
  Call("SETVOL", "0,");
  EXPECT_EQ(device.WaveVolume(), 0xFFFFFFFFu);
  for (const char* word : {"AUDIOSTOP", "AUDIOPAUSE", "AUDIOCONTINUE", "SOUNDJUMP", "SETPLAYERVOL"}) Call(word, "10,");
  Call("PLAYSOUND", "\"t.ogg\",");
  Call("PLAYSOUND", "\"s.wav\",");
  EXPECT_EQ(wav.played.size(), 1u);
  EXPECT_TRUE(device.Playbacks.empty());
}

// Only STARTRECORD and PREPARESOUNDPOOL make the recorder, so STOPRECORD and SAVESOUNDTOPOOL
// before them do nothing. Slot files live under data\, and names may hold commas and blanks inside
// the quotes.
TEST_F(SoundCommands, TheRecorderKeepsTakesInSlotsAndSlotFilesInsideData) {
  RemakeMedia(false);
  Call("STOPRECORD");
  Call("SAVESOUNDTOPOOL", "1,");
  EXPECT_FALSE(view.media->Recorder()) << "only STARTRECORD and PREPARESOUNDPOOL make the recorder";

  Call("STARTRECORD");
  ASSERT_TRUE(view.media->Recorder());
  TSound_Recorder& recorder = *view.media->Recorder();
  clock.Advance(1500);
  Call("STOPRECORD");
  EXPECT_EQ(recorder.Recording().Bytes().size(), 24044u);
  Call("PREPARESOUNDPOOL", "2,");
  Call("SAVESOUNDTOPOOL", "1,");
  Call("SAVESOUNDTOFILE", "1,\"voice, one.wav\",");
  EXPECT_EQ(ReadFileBytes(install.path() / "data/voice, one.wav"), recorder.Recording().Bytes());
  Call("SAVESOUNDTOFILE", "1,\"..\\out.wav\",");
  EXPECT_FALSE(std::filesystem::exists(install.path() / "out.wav"));
  install.write("secret.txt", "secret");
  Call("LOADSOUNDTOPOOLFROMFILE", "2,\"..\\secret.txt\",");
  Call("LOADSOUNDTOPOOLFROMFILE", "2,\"voice, one.wav\",");
  // The one message comes from the refused ..\secret.txt; the load of voice, one.wav succeeds, and
  // slot 2 holds the 1500 ms take played below.
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Sound file not found!"});

  // While a slot plays, STARTRECORD and TESTSOUND do nothing, without the
  // busy message.
  Call("PLAYSOUNDFROMPOOL", "2,");
  // Playing starts with no time passed, so after the pause and continue the take ends between 1400
  // and 1700 ms of further play, matching its 1500 ms length.
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  Call("STARTRECORD");
  Call("TESTSOUND");
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  EXPECT_EQ(dialogs.boxTexts().size(), 1u);
  Call("SOUNDPAUSE");
  clock.Advance(5000);
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  Call("SOUNDCONTINUE");
  clock.Advance(1400);
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  clock.Advance(300);
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);
  EXPECT_EQ(Take(), CallLog{"view recorder SRDONE"}) << "the page hears of the end";

  // CLEARSOUNDRECORDER drops every slot and the recording itself.
  Call("TESTSOUND");
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  Call("SOUNDSTOP");
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);
  Call("CLEARSOUNDRECORDER");
  EXPECT_EQ(recorder.SlotCount(), 0);
  EXPECT_EQ(recorder.Recording().Bytes().size(), 0u);
}

// The stroke text is read from the book under its trimmed name, with records split on CRLF, giving
// four strokes. Play reaches index 2 by 30 ms, the pause holds it there, 60 ms more after continue
// reaches 4, and seeking to 45 sets index 1 at time 45.
TEST_F(SoundCommands, StrokesLoadFromTheBookAndReplay) {
  view.resources["pen.txt"] = "0;10;10;0;1;90;10;30;\r\n0;10;30;60;\r\n1;90;30;90;";
  Call("LOADACTIONSTRING", "\" pen.txt \",");
  const TActionRecorder& strokes = view.media->Strokes();
  ASSERT_EQ(strokes.Count(), 4);
  Call("ACTIONPLAY");
  clock.Advance(30);
  EXPECT_EQ(strokes.ReplayIndex(), 2);
  Call("ACTIONPAUSE");
  clock.Advance(300);
  EXPECT_EQ(strokes.ReplayIndex(), 2);
  Call("ACTIONCONTINUE");
  clock.Advance(60);
  EXPECT_EQ(strokes.ReplayIndex(), 4);
  Call("ACTIONSEEK", "\"45\",");
  EXPECT_EQ(strokes.ReplayIndex(), 1);
  EXPECT_EQ(strokes.ReplayTime(), 45u);
  EXPECT_THROW(Call("ACTIONSEEK", "\"soon\","), EConvertError);

  // Starting the mouse recorder shows every stroke, and a left press starts a stroke; stopping
  // ends both the recording and the stroke but leaves the strokes shown, and clearing empties
  // them.
  Call("STARTMOUSERECORDER");
  EXPECT_TRUE(view.media->MouseRecording());
  EXPECT_TRUE(strokes.ShowAll);
  ASSERT_TRUE(view.media->StrokePress(mbLeft, 5, 5));
  EXPECT_TRUE(view.media->StrokeActive());
  Call("STOPMOUSERECORDER");
  EXPECT_FALSE(view.media->MouseRecording());
  EXPECT_FALSE(view.media->StrokeActive());
  EXPECT_TRUE(strokes.ShowAll) << "the strokes stay shown";
  Call("CLEARMOUSERECORDER");
  EXPECT_EQ(strokes.Count(), 0);
}

}  // namespace

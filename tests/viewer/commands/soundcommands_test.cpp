// The sound commands under the fake clock and a fake audio device: book
// sounds and the call after them, the player and the volumes, the sound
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
  static const std::string sound = EncodeOggTone(8000, 8000, 1);
  return sound;
}

class SoundCommands : public ViewCommandTest {
protected:
  SoundCommands() {
    install.write("s.wav", SilentWave(8000, 20000));
    install.write("t.ogg", OneSecondOgg());
    install.write("x.mp3", SilentWave(8000, 20000));
  }
  ~SoundCommands() override { viewer.reset(); }

  // A view made afresh, with its player when the sound library markers
  // are in system\.
  void RemakeViewer(bool withLibraries) {
    for (const char* name : kSoundLibraryFiles) {
      if (withLibraries) install.write(std::string("system/") + name, "");
      else std::filesystem::remove(install.path() / "system" / name);
    }
    viewer = std::make_unique<TestViewer>();
    viewer->SetParent(&form);
    viewer->SetBounds(0, 0, kWidth, kHeight);
    // Done(s) notes its argument in t.
    viewer->StartLoad(
        ":<SCRIPT>var t: string;</SCRIPT>"
        "<SCRIPT>procedure Done(s: string); begin t := s; end;</SCRIPT>"
        "<SCRIPT>procedure WhenSounderRecorderSoundDone(s: string); begin t := s; end;</SCRIPT>page");
  }

  FakeAudioDevice device;
  ScopedService<AudioDevice> useDevice{device};
  RecordingWaveChannel wav;
  ScopedService<WaveChannel> useWav{wav};
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
};

TEST_F(SoundCommands, TheCallAfterAWaveSoundRunsWhenItHasPlayedUnlessAnotherSoundCame) {
  RemakeViewer(false);
  Call("PLAYSOUNDTHENRUN", "\"s.wav\",\"Done(&quot;played&quot;)\",");
  ASSERT_EQ(wav.played.size(), 1u);
  EXPECT_EQ(viewer->SoundDelay().Timer().Interval(), 2500);
  clock.Advance(2499);
  EXPECT_EQ(Var("T"), "\"\"");
  clock.Advance(1);
  EXPECT_EQ(Var("T"), "\"played\"");
  clock.Advance(5000);
  EXPECT_EQ(Var("T"), "\"played\"") << "the call runs once";

  viewer->RunScriptCall("Done(\"\")");
  Call("PLAYSOUNDTHENRUN", "\"s.wav\",\"Done(&quot;late&quot;)\",");
  clock.Advance(1000);
  Call("PLAYSOUND", "\"x.mp3\",");
  clock.Advance(5000);
  EXPECT_EQ(Var("T"), "\"\"") << "a later sound drops the waiting call";
  EXPECT_EQ(wav.played.size(), 2u) << "an .mp3 plays nothing";
}

TEST_F(SoundCommands, SoundsPlayByTheKindTheirNameGives) {
  RemakeViewer(true);
  struct Case {
    const char* args;
    std::size_t waves;
    int status;  // the player's: 0 playing, 2 idle
  } cases[] = {
      {"\"S.WaV\",", 1, 2}, {"\"x.mp3\",", 0, 2},           {"\"missing.wav\",", 0, 2},
      {"\"t.OGG\",", 0, 0}, {"\"s.wav\",\"t.ogg\",", 1, 2},
  };
  for (const Case& c : cases) {
    viewer->Media().Player()->Stop();
    wav.played.clear();
    Call("PLAYSOUND", c.args);
    EXPECT_EQ(wav.played.size(), c.waves) << c.args;
    EXPECT_EQ(viewer->Media().Player()->GetStatus(), c.status) << c.args;
  }
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(SoundCommands, ThePlayerCommandsAnswerItsStateTimeAndVolume) {
  RemakeViewer(true);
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

TEST_F(SoundCommands, TheCallAfterAnOggSoundWaitsItsLengthAndTwoSecondsMore) {
  RemakeViewer(true);
  Call("PLAYSOUNDTHENRUN", "\"t.ogg\",\"Done(&quot;ogg&quot;)\",");
  EXPECT_EQ(viewer->SoundDelay().Timer().Interval(), 3000);
  clock.Advance(2999);
  EXPECT_EQ(Var("T"), "\"\"");
  clock.Advance(1);
  EXPECT_EQ(Var("T"), "\"ogg\"");
}

TEST_F(SoundCommands, TheDeviceVolumeIsOneLevelOnBothChannels) {
  RemakeViewer(true);
  Call("SETVOL", "128,");
  EXPECT_EQ(device.WaveVolume(), 0x80008000u);
  EXPECT_EQ(Call("GETVOL"), "128");
  Call("SETVOL", "300,");
  EXPECT_EQ(device.WaveVolume(), 0xFF00FF00u) << "held to 255, no spill into the other channel";
  Call("SETVOL", "-5,");
  EXPECT_EQ(Call("GETVOL"), "0");
}

TEST_F(SoundCommands, AViewWithoutTheSoundLibrariesHasNoPlayerButPlaysWaveSounds) {
  RemakeViewer(false);
  ASSERT_FALSE(viewer->Media().Player());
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

TEST_F(SoundCommands, TheRecorderKeepsTakesInSlotsAndSlotFilesInsideData) {
  RemakeViewer(false);
  Call("STOPRECORD");
  Call("SAVESOUNDTOPOOL", "1,");
  EXPECT_FALSE(viewer->Media().Recorder()) << "only STARTRECORD and PREPARESOUNDPOOL make the recorder";

  Call("STARTRECORD");
  ASSERT_TRUE(viewer->Media().Recorder());
  TSound_Recorder& recorder = *viewer->Media().Recorder();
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
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Sound file not found!"});

  // While a slot plays, STARTRECORD and TESTSOUND do nothing, without the
  // busy message.
  Call("PLAYSOUNDFROMPOOL", "2,");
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
  EXPECT_EQ(Var("T"), "\"1\"") << "the page heard of the end";

  Call("TESTSOUND");
  EXPECT_EQ(recorder.State(), TSound_Recorder::kPlaying);
  Call("SOUNDSTOP");
  EXPECT_EQ(recorder.State(), TSound_Recorder::kIdle);
  Call("CLEARSOUNDRECORDER");
  EXPECT_EQ(recorder.SlotCount(), 0);
  EXPECT_EQ(recorder.Recording().Bytes().size(), 0u);
}

TEST_F(SoundCommands, StrokesLoadFromTheBookAndReplay) {
  WriteBook(install.path() / "data/b.zvk",
            {{"index.txt", "page"}, {"pen.txt", "0;10;10;0;1;90;10;30;\r\n0;10;30;60;\r\n1;90;30;90;"}});
  viewer->OpenBookFile(Path("data\\b.zvk"));
  Call("LOADACTIONSTRING", "\" pen.txt \",");
  const TActionRecorder& strokes = viewer->Media().Strokes();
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

  Call("STARTMOUSERECORDER");
  EXPECT_TRUE(viewer->Media().MouseRecording());
  EXPECT_TRUE(strokes.ShowAll);
  ASSERT_TRUE(viewer->Media().StrokePress(mbLeft, 5, 5));
  EXPECT_TRUE(viewer->Media().StrokeActive());
  Call("STOPMOUSERECORDER");
  EXPECT_FALSE(viewer->Media().MouseRecording());
  EXPECT_FALSE(viewer->Media().StrokeActive());
  EXPECT_TRUE(strokes.ShowAll) << "the strokes stay shown";
  Call("CLEARMOUSERECORDER");
  EXPECT_EQ(strokes.Count(), 0);
}

}  // namespace

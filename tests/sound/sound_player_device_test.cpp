// The player and the outputs on the machine's own sound card, where the machine has one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audiodevice.h"
#include "platform/wavefile.h"
#include "platform/wavesource.h"
#include "sound/sound_player.h"
#include "support/loopback_server.h"
#include "support/ogg_fixture.h"

namespace {

TEST(PlayerOnTheSoundCard, PlaysAnOggVorbisSoundToItsEnd) {
  AudioDevice* machine = MachineAudioDevice();
  if (!machine) GTEST_SKIP() << "this machine has no audio output device";
  ScopedService<AudioDevice> useMachine(*machine);
  TMemoryStream sound(EncodeOggTone(22050 * 3 / 4, 22050, 2));  // 0.75 s
  TSound_player player;
  int done = 0;
  player.OnDone = [&] { ++done; };
  player.SetKind(TSound_player::kOggVorbis);
  player.SetStream(&sound);
  player.SetVolume(-3000);
  player.Play();
  EXPECT_EQ(player.GetStatus(), 0);
  EXPECT_EQ(player.GetVolume(), -3000);
  EXPECT_TRUE(SpinUntil([&] { return done > 0; }, 10000));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(player.GetStatus(), 2);
  EXPECT_GT(player.GetPosition(), 600);
  EXPECT_LE(player.GetPosition(), 750);
}

// A short sound ends on the machine's output and its stream goes with it,
// so that an idle reader holds no stream of the sound server open: the
// click of a stone (45 ms) among them, whose last frame the device's
// clock never quite reaches. The same output opens a stream again for the
// next sound, at the volume set before it plays.
TEST(OutputOnTheSoundCard, EachShortSoundEndsAndTheNextOpensTheOutputAgain) {
  AudioDevice* machine = MachineAudioDevice();
  if (!machine) GTEST_SKIP() << "this machine has no audio output device";
  std::unique_ptr<AudioOutput> output = machine->CreateOutput();
  int done = 0;
  output->OnDone = [&] { ++done; };
  output->SetVolume(-2000);
  const PcmFormat format{22050, 1, 16};
  for (int ms : {45, 100, 333, 45}) {
    const std::uint32_t bytes = static_cast<std::uint32_t>(format.SampleRate * ms / 1000 * format.BlockAlign());
    std::unique_ptr<WaveSource> sound = WaveSource::Open(WaveHeader(format, bytes) + std::string(bytes, '\x10'));
    ASSERT_NE(sound, nullptr);
    const int before = done;
    ASSERT_TRUE(output->Start(sound->Format(), *sound)) << ms;
    EXPECT_EQ(output->Volume(), -2000) << ms;
    EXPECT_TRUE(SpinUntil([&] { return done > before; }, 5000)) << ms;
    EXPECT_EQ(output->Status(), AudioStatus::Idle) << ms;
  }
}

}  // namespace

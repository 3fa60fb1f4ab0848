// The player on the machine's own sound card, where the machine has one.
#include <gtest/gtest.h>

#include "platform/audiodevice.h"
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

}  // namespace

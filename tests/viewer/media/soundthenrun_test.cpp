// Playing a sound and then running a call: the sound's length, rounded to
// the nearest millisecond, and the one call that waits for it.
#include "viewer/media/soundthenrun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/service.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakewavechannel.h"
#include "support/wave_fixture.h"

namespace {

TEST(SoundThenRun, AWavesLengthIsRoundedToTheNearestMillisecond) {
  struct Case {
    int rate;
    std::uint32_t size;
    std::int64_t ms;
  };
  const Case cases[] = {
      {8000, 20000, 2500},
      {3, 1, 333},
      {3, 2, 667},  // cut off, it would be 666
      {0, 10, 0},   // no byte rate: no length, and no division
  };
  // The length is the bytes divided by the byte rate, rounded: 20000 at 8000 gives 2500, and 2 at
  // 3 is 666.67, so 667.
  for (const Case& c : cases) EXPECT_EQ(WaveLength(SilentWave(c.rate, c.size)), c.ms) << c.rate << " " << c.size;
  EXPECT_EQ(WaveLength("RIFF then nothing"), std::nullopt);
}

struct SoundThenRunTest : testing::Test {
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingWaveChannel channel;
  ScopedService<WaveChannel> channelGuard{channel};
  SoundThenRun delay;
  std::vector<std::string> ran;

  SoundThenRunTest() {
    // Each call the delay runs is collected in order.
    delay.OnRun = [this](const std::string& call) { ran.push_back(call); };
  }
};

TEST_F(SoundThenRunTest, TheCallRunsOnceAfterTheSoundAndALaterSoundDropsIt) {
  const std::string wave = SilentWave(3, 2);
  ASSERT_TRUE(delay.PlayWave(wave, "first"));
  EXPECT_EQ(channel.played, std::vector<std::string>{wave});
  // The wave lasts 667 ms, so at 666 nothing has run; RunAfter then replaces "first" with
  // "second".
  clock.Advance(666);
  EXPECT_TRUE(ran.empty());
  delay.RunAfter(100, "second");
  clock.Advance(100);
  EXPECT_EQ(ran, std::vector<std::string>{"second"}) << "the earlier call was dropped";
  clock.Advance(1000);
  EXPECT_EQ(ran.size(), 1u) << "the call runs once";
  // The call is still reported as pending after it has run.
  EXPECT_EQ(delay.PendingCall(), "second");

  delay.RunAfter(100, "cancelled");
  // Cancel stops the scheduled call before its time comes.
  delay.Cancel();
  clock.Advance(200);
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(SoundThenRunTest, ASoundWithoutLengthSchedulesNothingAndAnUnreadableOneDoesNotPlay) {
  delay.RunAfter(100, "waiting");
  // A zero byte rate still plays but leaves the timer off, and the earlier waiting call is dropped
  // along with it; a wave that cannot be read is not played at all.
  ASSERT_TRUE(delay.PlayWave(SilentWave(0, 10), "never"));
  EXPECT_EQ(channel.played.size(), 1u);
  EXPECT_FALSE(delay.Timer().Enabled());
  EXPECT_FALSE(delay.PlayWave("not a wave", "never"));
  EXPECT_EQ(channel.played.size(), 1u);
  clock.Advance(5000);
  EXPECT_TRUE(ran.empty()) << "the waiting call went with the silent sound";
}

}  // namespace

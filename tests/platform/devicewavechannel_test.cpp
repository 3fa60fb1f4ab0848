/*
 * Tests the wave channel that plays WAV bytes on the current audio device. It uses a fake device
 * that records what it plays and a fake clock that moves playback along.
 */
#include "platform/devicewavechannel.h"

#include <gtest/gtest.h>

#include "platform/fakes/fakeaudiodevice.h"
#include "platform/fakes/fakeclock.h"
#include "platform/wavefile.h"

namespace {

// 8000 samples a second, one channel, 16 bits: 16000 bytes a second, so 100 ms is 1600 bytes.
constexpr PcmFormat kVoice{8000, 1, 16};

std::string Wav(std::string_view samples) {
  return WaveHeader(kVoice, static_cast<std::uint32_t>(samples.size())) + std::string(samples);
}

// Members are built in declaration order, so the clock and device services are installed before
// the channel is built and removed only after it is destroyed.
struct WaveChannelTest : testing::Test {
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  FakeAudioDevice device;
  ScopedService<AudioDevice> useDevice{device};
  DeviceWaveChannel channel;
  ScopedService<WaveChannel> useChannel{channel};
};

TEST_F(WaveChannelTest, PlaysTheSamplesFromItsOwnCopy) {
  const std::string samples(8000, 'a');  // half a second
  {
    std::string wav = Wav(samples);
    Current<WaveChannel>().Play(wav);
    // The caller's bytes are overwritten after Play and then released, which shows the channel
    // plays its own copy.
    wav.assign(wav.size(), 'x');
  }
  clock.Advance(1000);
  ASSERT_EQ(device.Playbacks.size(), 1u);
  EXPECT_EQ(device.Playbacks[0].Format, kVoice);
  EXPECT_EQ(device.Playbacks[0].Played, samples);
  EXPECT_TRUE(device.Playbacks[0].Ended);
}

TEST_F(WaveChannelTest, ANewSoundStopsTheOneThatPlaysEvenWhenItCannotPlay) {
  channel.Play(Wav(std::string(32000, 'a')));
  clock.Advance(100);
  channel.Play(Wav(std::string(32000, 'b')));
  ASSERT_EQ(device.Playbacks.size(), 2u);
  EXPECT_TRUE(device.Playbacks[0].Ended);
  // The first sound was cut off at exactly what 100 ms had played.
  EXPECT_EQ(device.Playbacks[0].Played, std::string(1600, 'a'));
  clock.Advance(100);
  EXPECT_EQ(device.Playbacks[1].Played, std::string(1600, 'b'));
  // A buffer that is not a valid wave still stops the sound that is playing.
  channel.Play("RIFF but no wave");
  EXPECT_TRUE(device.Playbacks[1].Ended);
  // A 24-bit format starts no playback: the count stays 2, and the second sound stays at 1600
  // bytes.
  channel.Play(WaveHeader(PcmFormat{8000, 1, 24}, 3) + "abc");
  clock.Advance(1000);
  EXPECT_EQ(device.Playbacks.size(), 2u);
  EXPECT_EQ(device.Playbacks[1].Played.size(), 1600u);
}

}  // namespace

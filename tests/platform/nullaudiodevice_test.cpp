#include "platform/nullaudiodevice.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fakes/fakeclock.h"

namespace {

constexpr PcmFormat kVoice{8000, 1, 16};  // 16000 bytes a second

// `size` bytes of sound, each byte its own position modulo 251.
class CountingSource : public PcmSource {
public:
  explicit CountingSource(std::int64_t size) : size_(size) {}
  std::int64_t ReadPcm(char* buffer, std::int64_t count) override {
    std::int64_t n = std::min(count, size_ - next_);
    for (std::int64_t i = 0; i < n; ++i) buffer[i] = static_cast<char>((next_ + i) % 251);
    next_ += n;
    return n;
  }

private:
  std::int64_t size_;
  std::int64_t next_ = 0;
};

struct NullAudio : testing::Test {
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  NullAudioDevice device;
};

TEST_F(NullAudio, OutputTakesSoundAtRealTimeRateAndPausesHoldIt) {
  CountingSource source(40000);  // 2.5 s
  auto output = device.CreateOutput();
  int done = 0;
  output->OnDone = [&] { ++done; };
  ASSERT_TRUE(output->Start(kVoice, source));
  clock.Advance(1000);
  EXPECT_EQ(output->Position(), 16000);
  output->Pause();
  clock.Advance(5000);
  EXPECT_EQ(output->Status(), AudioStatus::Paused);
  EXPECT_EQ(output->Position(), 16000);
  output->Resume();
  clock.Advance(1499);
  EXPECT_EQ(output->Position(), 39984);
  EXPECT_EQ(done, 0);
  clock.Advance(100);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(output->Status(), AudioStatus::Idle);
  EXPECT_EQ(output->Position(), 40000);
  output->Stop();
  clock.Advance(1000);
  EXPECT_EQ(done, 1);
}

TEST_F(NullAudio, StopAndRestartEndThePlaybackAtOnceWithItsDone) {
  CountingSource first(40000), second(40000);
  auto output = device.CreateOutput();
  std::vector<AudioStatus> seen;
  output->OnDone = [&] { seen.push_back(output->Status()); };
  ASSERT_TRUE(output->Start(kVoice, first));
  clock.Advance(300);
  ASSERT_TRUE(output->Start(kVoice, second));
  ASSERT_EQ(seen.size(), 1u);  // the first playback's, before the second began
  EXPECT_EQ(output->Status(), AudioStatus::Playing);
  clock.Advance(200);
  EXPECT_EQ(output->Position(), 3200);
  output->Pause();
  output->Stop();
  EXPECT_EQ(seen, (std::vector<AudioStatus>{AudioStatus::Idle, AudioStatus::Idle}));
  clock.Advance(5000);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(output->Position(), 3200);
  EXPECT_FALSE(output->Start(PcmFormat{8000, 0, 16}, first));
}

TEST_F(NullAudio, InputGivesSilenceAtRealTimeRateUntilStopped) {
  auto input = device.CreateInput();
  std::string captured;
  input->OnData = [&](std::string_view pcm) { captured += pcm; };
  ASSERT_TRUE(input->Start(kVoice));
  clock.Advance(1495);
  input->Stop();
  EXPECT_EQ(captured, std::string(23920, '\0'));  // 1.495 s in whole samples
  clock.Advance(1000);
  EXPECT_EQ(captured.size(), 23920u);
}

TEST(AudioVolume, GainsAndOutputVolumesAreHeldToTheirRange) {
  const struct {
    int volume;
    double gain;
  } cases[] = {{0, 1.0}, {-2000, 0.1}, {-10000, 1e-5}, {500, 1.0}, {-20000, 1e-5}};
  for (const auto& c : cases) EXPECT_NEAR(VolumeGain(c.volume), c.gain, 1e-9) << c.volume;
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  auto output = NullAudioDevice().CreateOutput();
  output->SetVolume(300);
  EXPECT_EQ(output->Volume(), 0);
  output->SetVolume(-12000);
  EXPECT_EQ(output->Volume(), -10000);
}

TEST(AudioVolume, DeviceVolumeLevelsFillBothChannels) {
  const struct {
    int level;
    std::uint32_t device;
    int readBack;
  } cases[] = {{128, 0x80008000u, 128}, {255, 0xFF00FF00u, 255}, {0, 0u, 0}, {300, 0xFF00FF00u, 255}, {-7, 0u, 0}};
  for (const auto& c : cases) {
    NullAudioDevice device;
    device.SetVolumeLevel(c.level);
    EXPECT_EQ(device.WaveVolume(), c.device) << c.level;
    EXPECT_EQ(device.VolumeLevel(), c.readBack) << c.level;
  }
  NullAudioDevice device;
  EXPECT_EQ(device.WaveVolume(), 0xFFFFFFFFu);
  device.SetWaveVolume(0x12345678u);  // right 0x1234, left 0x5678
  EXPECT_EQ(device.VolumeLevel(), 0x56);
  EXPECT_NEAR(device.WaveGain(), 0x5678 / 65535.0, 1e-12);
}

}  // namespace

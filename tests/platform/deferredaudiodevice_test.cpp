#include "platform/deferredaudiodevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/fakes/fakeaudiodevice.h"
#include "platform/fakes/fakeclock.h"
#include "platform/nullaudiodevice.h"

namespace {

class Silence : public PcmSource {
public:
  std::int64_t ReadPcm(char* buffer, std::int64_t count) override {
    std::fill_n(buffer, count, 0);
    return count;
  }
};

// The card is looked for on the first sound only, once: outputs and inputs
// made before (a page's players are made with the page) are idle until
// they start. The device volume and an output's volume set before reach
// the card then, later changes at once, and the card's events come through.
TEST(DeferredAudioDevice, LooksForTheCardWhenASoundFirstNeedsIt) {
  const PcmFormat voice{8000, 1, 16};
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  FakeAudioDevice card;
  card.CapturePattern = "ab";
  NullAudioDevice missing(true);
  int looks = 0;
  DeferredAudioDevice device(
      [&]() -> AudioDevice* {
        ++looks;
        return &card;
      },
      missing);
  device.SetVolumeLevel(100);
  std::unique_ptr<AudioOutput> output = device.CreateOutput();
  std::unique_ptr<AudioInput> input = device.CreateInput();
  output->SetVolume(-600);
  output->Stop();
  output->Pause();
  EXPECT_EQ(output->Status(), AudioStatus::Idle);
  EXPECT_EQ(output->Position(), 0);
  EXPECT_EQ(output->Volume(), -600);
  EXPECT_EQ(looks, 0);

  Silence sound;
  int done = 0;
  output->OnDone = [&] { ++done; };
  ASSERT_TRUE(output->Start(voice, sound));
  EXPECT_EQ(looks, 1);
  EXPECT_EQ(card.VolumeLevel(), 100);
  EXPECT_EQ(output->Status(), AudioStatus::Playing);
  EXPECT_EQ(output->Volume(), -600);
  ASSERT_EQ(card.Playbacks.size(), 1U);
  output->Stop();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(card.Playbacks[0].Ended);

  std::string captured;
  input->OnData = [&](std::string_view pcm) { captured += pcm; };
  ASSERT_TRUE(input->Start(voice));
  clock.Advance(100);
  input->Stop();
  EXPECT_EQ(looks, 1);
  EXPECT_EQ(captured.size(), 1600U);
  EXPECT_EQ(captured.substr(0, 4), "abab");

  device.SetVolumeLevel(7);
  EXPECT_EQ(card.VolumeLevel(), 7);
  EXPECT_FALSE(device.TakeMissingCardNotice());
  output.reset();
  input.reset();
}

// A machine without a card gets the stand-in, and the user hears why once.
TEST(DeferredAudioDevice, AMachineWithoutACardGetsTheStandIn) {
  NullAudioDevice missing(true);
  DeferredAudioDevice device([]() -> AudioDevice* { return nullptr; }, missing);
  EXPECT_TRUE(device.StandsInForMissingCard());
  Silence sound;
  EXPECT_TRUE(device.CreateOutput()->Start(PcmFormat{8000, 1, 16}, sound));
  EXPECT_TRUE(device.TakeMissingCardNotice());
  EXPECT_FALSE(device.TakeMissingCardNotice());
}

}  // namespace

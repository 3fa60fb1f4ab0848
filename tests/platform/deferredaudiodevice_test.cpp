#include "platform/deferredaudiodevice.h"

#include <gtest/gtest.h>

#include "platform/fakes/fakeaudiodevice.h"
#include "platform/nullaudiodevice.h"

namespace {

// The card is looked for on the first sound only, once; the device volume
// set before reaches it then, and later changes reach it at once.
TEST(DeferredAudioDevice, LooksForTheCardWhenASoundFirstNeedsIt) {
  FakeAudioDevice card;
  NullAudioDevice missing(true);
  int looks = 0;
  DeferredAudioDevice device(
      [&]() -> AudioDevice* {
        ++looks;
        return &card;
      },
      missing);
  device.SetVolumeLevel(100);
  EXPECT_EQ(looks, 0);
  EXPECT_NE(device.CreateOutput(), nullptr);
  EXPECT_NE(device.CreateInput(), nullptr);
  EXPECT_EQ(looks, 1);
  EXPECT_EQ(card.VolumeLevel(), 100);
  device.SetVolumeLevel(7);
  EXPECT_EQ(card.VolumeLevel(), 7);
  EXPECT_FALSE(device.TakeMissingCardNotice());
}

// A machine without a card gets the stand-in, and the user hears why once.
TEST(DeferredAudioDevice, AMachineWithoutACardGetsTheStandIn) {
  NullAudioDevice missing(true);
  DeferredAudioDevice device([]() -> AudioDevice* { return nullptr; }, missing);
  EXPECT_TRUE(device.StandsInForMissingCard());
  EXPECT_NE(device.CreateOutput(), nullptr);
  EXPECT_TRUE(device.TakeMissingCardNotice());
  EXPECT_FALSE(device.TakeMissingCardNotice());
}

}  // namespace

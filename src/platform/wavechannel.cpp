/*
 * Fallback hands out one function-static channel whose Play and Stop do nothing.
 */
#include "platform/wavechannel.h"

namespace {
class SilentChannel : public WaveChannel {
public:
  void Play(std::string_view) override {}
  void Stop() override {}
};
}  // namespace

WaveChannel& WaveChannel::Fallback() {
  static SilentChannel silent;
  return silent;
}

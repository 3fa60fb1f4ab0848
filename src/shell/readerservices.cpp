#include "shell/readerservices.h"

namespace {

AudioDevice& SoundCard() {
  AudioDevice* device = MachineAudioDevice();
  return device ? *device : AudioDevice::Fallback();
}

}  // namespace

ReaderServices::ReaderServices() : AudioGuard(SoundCard()) {}

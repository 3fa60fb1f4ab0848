#include "shell/readerservices.h"

namespace {

AudioDevice& SoundCard(AudioDevice& missingCard) {
  AudioDevice* device = MachineAudioDevice();
  return device ? *device : missingCard;
}

}  // namespace

ReaderServices::ReaderServices() : AudioGuard(SoundCard(MissingCard)) {}

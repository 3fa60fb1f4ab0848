/*
 * Shows the no-sound-card message only when the audio device hands over its missing-card notice,
 * so whether it shows again depends on the device.
 */
#include "sound/soundcardnotice.h"

#include "platform/audiodevice.h"
#include "platform/dialogs.h"

namespace {

// "没有找到声音设备，听不到声音。"
constexpr char kNoSoundCard[] =
    "\xC3\xBB\xD3\xD0\xD5\xD2\xB5\xBD\xC9\xF9\xD2\xF4\xC9\xE8\xB1\xB8\xA3\xAC\xCC\xFD\xB2\xBB\xB5\xBD\xC9\xF9\xD2\xF4"
    "\xA1\xA3";

}  // namespace

void TellIfNoSoundCard() {
  if (Current<AudioDevice>().TakeMissingCardNotice()) Current<DialogService>().ShowMessage(kNoSoundCard);
}

/*
 * Gives true only when every listed library file is a regular file under the system folder; a
 * missing file or an error checking one gives false.
 */
#include "sound/soundlibraries.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/installnames.h"
#include "base/paths.h"

const char* const kSoundLibraryFiles[4] = {"vorbis.dll", "ogg.dll", "vorbisfile.dll", "vorbisenc.dll"};

bool SoundLibrariesPresent() {
  for (const char* name : kSoundLibraryFiles) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(paths::HostPath(installnames::SystemFile(name)), ec)) return false;
  }
  return true;
}

/*
 * Checks that SoundLibrariesPresent is true only once all four library files are in the install's
 * system folder, whatever their letter case.
 */
#include "sound/soundlibraries.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

TEST(SoundLibraries, AllFourMarkerFilesMustBeThereInAnyCase) {
  TempInstall install;
  EXPECT_FALSE(SoundLibrariesPresent());
  install.write("system/vorbis.dll", "");
  install.write("system/OGG.DLL", "");
  install.write("system/vorbisfile.dll", "");
  EXPECT_FALSE(SoundLibrariesPresent());
  install.write("system/VorbisEnc.dll", "");
  EXPECT_TRUE(SoundLibrariesPresent());
}

}  // namespace

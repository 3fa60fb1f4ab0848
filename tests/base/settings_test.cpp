/*
 * Settings come from a Set call first, then from the file the environment names, then from the
 * caller's default, and Reset drops both and rereads the environment.
 */
#include "base/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_folder.h"

TEST(Settings, FileOverridesDefaultsAndTestsOverrideBoth) {
  TempFolder dir;
  auto file = dir.write("s.ini", "# comment\nscrambler.multiplier = 41\nnet.host=example.test\n");
  setenv("GOREADER_SETTINGS", file.c_str(), 1);
  // The file is read only after Reset, so setting the variable alone would change nothing.
  settings::Reset();
  EXPECT_EQ(settings::GetInt("scrambler.multiplier", 37), 41);
  EXPECT_EQ(settings::Get("net.host", "x"), "example.test");
  EXPECT_EQ(settings::GetInt("missing", 5), 5);
  settings::Set("net.host", "other");
  EXPECT_EQ(settings::Get("net.host", "x"), "other");
  unsetenv("GOREADER_SETTINGS");
  settings::Reset();
  // With the variable gone, Reset leaves only the default.
  EXPECT_EQ(settings::GetInt("scrambler.multiplier", 37), 37);
}

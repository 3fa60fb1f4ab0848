#include "platform/launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/streams.h"
#include "platform/shellfolders.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TEST(Launcher, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  TempFolder folder;
  WriteFileBytes(folder.path() / "source", "bytes");
  // Every byte that a shell would read reaches cp as part of the file name,
  // which counts from the folder given.
  const std::string name = "a \"b\" $HOME `x`;|&*.txt";
  ASSERT_TRUE(Current<Launcher>().StartProgram("/bin/cp", {"source", name}, folder.path()));
  for (int i = 0; i < 5000 && !fs::exists(folder.path() / name); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(ReadFileBytes(folder.path() / name), "bytes");
}

TEST(Launcher, AMissingProgramIsNotStarted) {
  TempFolder folder;
  EXPECT_FALSE(Current<Launcher>().StartProgram(folder.path() / "missing.exe", {}, folder.path()));
}

TEST(ShellFolders, ProgramsFollowTheDataFolder) {
  TempFolder folder;
  const char* previous = std::getenv("XDG_DATA_HOME");
  std::string kept = previous ? previous : "";
  setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
  EXPECT_EQ(Current<ShellFolders>().Programs(), folder.path() / "applications");
  EXPECT_FALSE(Current<ShellFolders>().Desktop().empty());
  if (previous) setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

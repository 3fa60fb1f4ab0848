#include "platform/launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/streams.h"
#include "platform/shellfolders.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TEST(Launcher, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  TempFolder folder;
  WriteFileBytes(folder.path() / "source", "bytes");
  // Every byte that a shell would read reaches cp as part of the file name,
  // which counts from the folder given.
  const std::string name = "a \"b\" $HOME `x`;|&*.txt";
  ASSERT_TRUE(Current<Launcher>().StartProgram("/bin/cp", {"source", name}, folder.path()));
  // cp makes the file before it writes it: the test waits for its bytes.
  std::string copied;
  for (int i = 0; i < 5000 && copied != "bytes"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (fs::exists(folder.path() / name)) copied = ReadFileBytes(folder.path() / name);
  }
  EXPECT_EQ(copied, "bytes");
}

TEST(Launcher, AMissingProgramIsNotStarted) {
  TempFolder folder;
  EXPECT_FALSE(Current<Launcher>().StartProgram(folder.path() / "missing.exe", {}, folder.path()));
}

TEST(ShellFolders, ProgramsFollowTheDataFolder) {
  TempFolder folder;
  ScopedEnv data("XDG_DATA_HOME", folder.path().string());
  EXPECT_EQ(Current<ShellFolders>().Programs(), folder.path() / "applications");
}

// Entries go on the desktop only where the home has a desktop folder: none
// is made for them.
TEST(ShellFolders, TheDesktopIsTheHomesDesktopFolderWhereItHasOne) {
  TempFolder home;
  ScopedEnv homeGuard("HOME", home.path().string());
  ScopedEnv config("XDG_CONFIG_HOME", (home.path() / ".config").string());
  EXPECT_TRUE(Current<ShellFolders>().Desktop().empty());
  fs::create_directory(home.path() / "Desktop");
  EXPECT_EQ(Current<ShellFolders>().Desktop(), home.path() / "Desktop");
}

// The single-instance guard of the reader program.
#include "shell/readerprogram.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/installnames.h"
#include "base/paths.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/instancelock.h"
#include "shell/readertexts.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TEST(ReaderProgram, ASecondReaderIsRefusedWithItsMessage) {
  TempFolder runtime;
  const char* previous = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  paths::ScopedExeDir installFolder(runtime.path());
  {
    auto first = LockReaderInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(LockReaderInstance(), nullptr);
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::AlreadyRunning)});
  }
  EXPECT_NE(LockReaderInstance(), nullptr);
  {
    // The uninstaller of the install folder holds the folder's lock while
    // it removes the folder: no reader starts there.
    InstanceLock uninstaller = InstanceLock::ForFolder(installnames::ReaderLock, runtime.path());
    EXPECT_EQ(LockReaderInstance(), nullptr);
  }
  EXPECT_NE(LockReaderInstance(), nullptr);
  if (previous) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
}

// Without a runtime folder named, the reader keeps its locks in a private
// folder in the temporary folder and says nothing; where even that cannot
// be made, it says why in Chinese and does not start.
TEST(ReaderProgram, WithoutItsOwnRuntimeFolderTheReaderUsesAPrivateOne) {
  TempFolder temp, install;
  paths::ScopedExeDir installFolder(install.path());
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  ScopedEnv tmp("TMPDIR", temp.path().string());
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  EXPECT_NE(LockReaderInstance(), nullptr);
  EXPECT_TRUE(dialogs.calls.empty());

  fs::remove_all(temp.path() / ("goreader-" + std::to_string(::geteuid())));
  temp.write("goreader-" + std::to_string(::geteuid()), "not a folder");
  EXPECT_EQ(LockReaderInstance(), nullptr);
  ASSERT_EQ(dialogs.boxTexts().size(), 1u);
  EXPECT_TRUE(dialogs.boxTexts()[0].starts_with(readertexts::LockUnusable)) << dialogs.boxTexts()[0];
}

// A reader started while an installer or uninstaller works on its folder
// says so, not that a reader runs; a folder whose lock cannot be used (a
// folder stands at its place) keeps the reader from starting, with the
// reason.
TEST(ReaderProgram, TheMessageNamesWhatHoldsTheFolder) {
  TempFolder runtime, install;
  ::chmod(runtime.path().c_str(), 0700);
  ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path().string());
  paths::ScopedExeDir installFolder(install.path());
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  {
    InstanceLock setup = InstanceLock::ForFolder(installnames::SetupLock, install.path());
    InstanceLock reader = InstanceLock::ForFolder(installnames::ReaderLock, install.path());
    EXPECT_EQ(LockReaderInstance(), nullptr);
  }
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::FolderBeingInstalled)});

  dialogs.calls.clear();
  std::filesystem::create_directory(InstanceLock::FolderLockFile(installnames::ReaderLock, install.path()));
  EXPECT_EQ(LockReaderInstance(), nullptr);
  ASSERT_EQ(dialogs.boxTexts().size(), 1u);
  EXPECT_TRUE(dialogs.boxTexts()[0].starts_with(std::string(readertexts::LockUnusable) + "\n"))
      << dialogs.boxTexts()[0];
  EXPECT_NE(dialogs.boxTexts()[0].find("Lumeka2006.lock"), std::string::npos) << dialogs.boxTexts()[0];
}

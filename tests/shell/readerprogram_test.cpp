// The single-instance guard of the reader program.
#include "shell/readerprogram.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/installnames.h"
#include "base/paths.h"
#include "platform/fakes/fakedialogs.h"
#include "shell/readertexts.h"
#include "support/temp_folder.h"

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

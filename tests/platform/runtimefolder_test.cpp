#include "platform/runtimefolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

// XDG_RUNTIME_DIR names the runtime folder only when it is a folder of this
// user: missing, or left from another user's login (as after "su"), the
// programs use a private folder of their own in the temporary folder.
TEST(RuntimeFolder, IsTheUsersOwnOrAPrivateOneInTheTemporaryFolder) {
  TempFolder temp;
  ScopedEnv tmp("TMPDIR", temp.path().string());
  const fs::path fallback = temp.path() / ("goreader-" + std::to_string(::geteuid()));
  const fs::path own = temp.path() / "own";
  fs::create_directory(own);
  ::chmod(own.c_str(), 0700);
  // Another user's folder: one given away where this user may, else the
  // root folder, which is not an ordinary user's.
  std::string foreign = (temp.path() / "foreign").string();
  fs::create_directory(foreign);
  if (::chown(foreign.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0) foreign = "/";
  const std::string file = temp.write("file", "").string();
  const std::string missing = (temp.path() / "missing").string();

  struct Case {
    const char* runtime;
    fs::path folder;
  } cases[] = {
      {own.c_str(), own / "goreader"}, {nullptr, fallback},         {"", fallback},           {"run", fallback},
      {foreign.c_str(), fallback},     {missing.c_str(), fallback}, {file.c_str(), fallback},
  };
  for (const Case& c : cases) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
    EXPECT_EQ(RuntimeFolder(), c.folder) << (c.runtime ? c.runtime : "(unset)");
  }
}

#include "platform/instancelock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>

#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TEST(InstanceLock, OneHolderAtATimeUntilItGoes) {
  TempFolder folder;
  std::optional<InstanceLock> first(std::in_place, "Lumeka2006", folder.path());
  EXPECT_TRUE(first->Owned());
  EXPECT_FALSE(InstanceLock("Lumeka2006", folder.path()).Owned());
  EXPECT_TRUE(InstanceLock("Other", folder.path()).Owned());
  first.reset();
  EXPECT_TRUE(InstanceLock("Lumeka2006", folder.path()).Owned());
}

TEST(InstanceLock, NamesStayInsideTheFolder) {
  TempFolder folder;
  fs::create_directory(folder.path() / "locks");
  ::chmod((folder.path() / "locks").c_str(), 0700);
  InstanceLock lock("../escaped/x", folder.path() / "locks");
  EXPECT_TRUE(lock.Owned());
  EXPECT_FALSE(fs::exists(folder.path() / "escaped"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "locks"), fs::directory_iterator()), 1);
}

TEST(InstanceLock, RefusesAFolderOthersCanEnter) {
  TempFolder folder;
  fs::path open = folder.path() / "open";
  fs::create_directory(open);
  ::chmod(open.c_str(), 0755);
  EXPECT_THROW(InstanceLock("Lumeka2006", open), std::runtime_error);
  fs::create_directory_symlink(folder.path(), folder.path() / "link");
  EXPECT_THROW(InstanceLock("Lumeka2006", folder.path() / "link"), std::runtime_error);
}

// A reader and an uninstaller started from different logins have different
// runtime folders; both find the install folder's lock in the folder.
TEST(InstanceLock, AFoldersLockIsSeenFromEveryRuntimeFolder) {
  TempFolder temp;
  const fs::path install = temp.path() / "install";
  fs::create_directory(install);
  for (const char* runtime : {"run1", "run2"}) {
    fs::create_directory(temp.path() / runtime);
    ::chmod((temp.path() / runtime).c_str(), 0700);
  }
  std::optional<InstanceLock> reader;
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", (temp.path() / "run1").string());
    reader.emplace(InstanceLock::ForFolder("Lumeka2006", install));
  }
  ASSERT_TRUE(reader->Owned());
  ScopedEnv runtime("XDG_RUNTIME_DIR", (temp.path() / "run2").string());
  EXPECT_FALSE(InstanceLock::ForFolder("Lumeka2006", install / ".").Owned());
  EXPECT_TRUE(InstanceLock::ForFolder("Other", install).Owned());
  // The holder's file goes with it.
  EXPECT_TRUE(fs::exists(InstanceLock::FolderLockFile("Lumeka2006", install)));
  reader.reset();
  EXPECT_TRUE(fs::is_empty(install));
  // A holder that was killed leaves its file, which the next one takes.
  std::ofstream(InstanceLock::FolderLockFile("Lumeka2006", install)).put('x');
  std::optional<InstanceLock> next(InstanceLock::ForFolder("Lumeka2006", install));
  EXPECT_TRUE(next->Owned());
  next.reset();
  EXPECT_TRUE(fs::is_empty(install));
}

// Something other than a file where the lock file goes: the lock is
// refused with the reason, naming the file, and what stands there is
// neither followed nor changed. A lock taken elsewhere would not be seen by
// the programs of other logins, and an uninstaller of another login could
// remove the folder under a running reader.
TEST(InstanceLock, SomethingOtherThanAFileAtTheLocksPlaceIsRefused) {
  struct Case {
    const char* what;
    void (*plant)(const fs::path& file, const fs::path& outside);
  } cases[] = {
      {"a folder", [](const fs::path& file, const fs::path&) { fs::create_directory(file); }},
      {"a pipe", [](const fs::path& file, const fs::path&) { ::mkfifo(file.c_str(), 0600); }},
      {"a link", [](const fs::path& file, const fs::path& outside) { fs::create_symlink(outside / "target", file); }},
      {"a link to a file",
       [](const fs::path& file, const fs::path& outside) {
         std::ofstream(outside / "target").put('x');
         fs::create_symlink(outside / "target", file);
       }},
  };
  for (const Case& c : cases) {
    TempFolder temp;
    const fs::path install = temp.path() / "install", outside = temp.path() / "outside";
    fs::create_directory(install);
    fs::create_directory(outside);
    fs::create_directory(temp.path() / "run");
    ::chmod((temp.path() / "run").c_str(), 0700);
    ScopedEnv runtime("XDG_RUNTIME_DIR", (temp.path() / "run").string());
    const fs::path file = InstanceLock::FolderLockFile("Lumeka2006", install);
    c.plant(file, outside);
    const fs::file_type planted = fs::symlink_status(file).type();
    auto names = [&] {
      std::set<std::string> found;
      for (const auto& entry : fs::directory_iterator(outside)) found.insert(entry.path().filename().string());
      return found;
    };
    const std::set<std::string> before = names();
    try {
      InstanceLock lock = InstanceLock::ForFolder("Lumeka2006", install);
      ADD_FAILURE() << c.what << ": the lock was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(fs::symlink_status(file).type(), planted) << c.what;
    EXPECT_EQ(names(), before) << c.what;
    EXPECT_TRUE(fs::is_empty(temp.path() / "run")) << c.what;
  }
}

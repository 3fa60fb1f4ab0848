#include "platform/instancelock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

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

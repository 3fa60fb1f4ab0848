#include "setup/removetree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/streams.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TEST(RemoveTree, LinksGoWithoutWhatTheyLeadTo) {
  TempFolder temp;
  temp.write("outside/keep.txt", "kept");
  temp.write("tree/a/b.txt", "b");
  fs::create_directory_symlink(temp.path() / "outside", temp.path() / "tree/a/link");
  fs::create_symlink(temp.path() / "outside/keep.txt", temp.path() / "tree/file link");
  fs::create_directory_symlink(temp.path() / "outside", temp.path() / "top link");

  EXPECT_TRUE(RemoveTree(temp.path() / "tree"));
  EXPECT_TRUE(RemoveTree(temp.path() / "top link"));
  EXPECT_TRUE(RemoveTree(temp.path() / "missing"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp.path() / "tree")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp.path() / "top link")));
  EXPECT_EQ(ReadFileBytes(temp.path() / "outside/keep.txt"), "kept");
}

TEST(RemoveTree, OtherKindsOfFileStayWithTheirFolders) {
  TempFolder temp;
  temp.write("tree/a/b.txt", "b");
  temp.write("tree/c.txt", "c");
  ASSERT_EQ(::mkfifo((temp.path() / "tree/a/pipe").c_str(), 0600), 0);
  EXPECT_FALSE(RemoveTree(temp.path() / "tree"));
  EXPECT_TRUE(fs::exists(fs::symlink_status(temp.path() / "tree/a/pipe")));
  EXPECT_FALSE(fs::exists(temp.path() / "tree/a/b.txt"));
  EXPECT_FALSE(fs::exists(temp.path() / "tree/c.txt"));
}

/*
 * These tests cover a registry store kept as an INI file. Values must read back exactly as
 * written, and keys and names must match without regard to case or a trailing backslash. Deleting
 * the last key must take the file with it, along with an emptied folder and a killed writer's
 * scratch file. Only a regular file, or no file at all, can be used, and a symlink is written
 * through only when the link and its target are the user's own. Reading through a fresh
 * RegistryStore on store.File() checks what reached the disk, not what a store holds in memory.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/streams.h"
#include "support/ended_writers.h"
#include "support/temp_folder.h"

namespace {
const char* const kKey = "SOFTWARE\\wvnreg";
}

TEST(RegistryStore, ValuesReadBackAsWritten) {
  TempFolder folder;
  RegistryStore store(folder.path() / "config/registry.ini");
  // Before any write, the file and its config folder do not exist, and a read gives nullopt
  // instead of failing.
  EXPECT_EQ(store.ReadString(kKey, "filename"), std::nullopt);
  // The values carry quotes, a percent sign, runs of backslashes, line breaks, an equals sign,
  // brackets, high bytes and an empty string, each of which must survive the file unchanged.
  const std::string values[] = {"/home/u/my \"100%\" books/TelvoReader.exe", "a\\b\\\\c", "line\nbreak\r=[x]",
                                "\xC4\xAB\xD6\xDB", ""};
  for (const std::string& value : values) {
    store.WriteString(kKey, "filename", value);
    EXPECT_EQ(RegistryStore(store.File()).ReadString(kKey, "filename"), value);
  }
}

TEST(RegistryStore, KeysAndNamesMatchWithoutCaseOrTrailingBackslash) {
  TempFolder folder;
  RegistryStore store(folder.path() / "registry.ini");
  store.WriteString(kKey, "filename", "f");
  store.WriteString("software\\WVNREG\\", "GameVer", "1");
  EXPECT_EQ(store.ReadString("SOFTWARE\\wvnreg\\", "FILENAME"), "f");
  EXPECT_EQ(store.ReadString(kKey, "gamever"), "1");
  // The section keeps its first spelling with no trailing backslash, and each name keeps the
  // spelling of its first write.
  EXPECT_EQ(ReadFileBytes(store.File()), "[SOFTWARE\\wvnreg]\nfilename=f\nGameVer=1\n");
}

TEST(RegistryStore, DeletingAKeyKeepsTheOthers) {
  TempFolder folder;
  RegistryStore store(folder.path() / "registry.ini");
  store.WriteString("SOFTWARE\\other", "x", "1");
  store.WriteString(kKey, "filename", "f");
  store.WriteString(kKey, "gamever", "1");
  EXPECT_TRUE(store.DeleteKey(kKey));
  // DeleteKey answers true only when the key was there, so a second delete of the same key gives
  // false.
  EXPECT_FALSE(store.DeleteKey(kKey));
  EXPECT_EQ(store.ReadString(kKey, "filename"), std::nullopt);
  EXPECT_EQ(store.ReadString("SOFTWARE\\other", "x"), "1");
}

TEST(RegistryStore, AStoreLeftWithoutKeysGoesWithItsEmptyFolderAndScratchFiles) {
  TempFolder folder;
  RegistryStore store(folder.path() / "goreader/registry.ini");
  store.WriteString(kKey, "filename", "f");
  // A writer killed before it renamed its file left this behind.
  folder.write("goreader/" + EndedWritersScratch("registry.ini"), "[SOFTWARE\\wvnreg]\n");
  // The scratch file named by EndedWritersScratch does not keep the emptied folder alive; the
  // whole goreader folder goes.
  EXPECT_TRUE(store.DeleteKey(kKey));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "goreader"));

  store.WriteString(kKey, "filename", "f");
  folder.write("goreader/settings.ini", "kept");
  folder.write("goreader/registry.ini.bak", "kept");
  folder.write("goreader/registry.ini.Ab12Cd", "kept");
  // With other files present only the store's own file is removed; names close to it, such as .bak
  // or another suffix, are left.
  EXPECT_TRUE(store.DeleteKey(kKey));
  EXPECT_FALSE(std::filesystem::exists(store.File()));
  EXPECT_EQ(ReadFileBytes(folder.path() / "goreader/settings.ini"), "kept");
  EXPECT_EQ(ReadFileBytes(folder.path() / "goreader/registry.ini.bak"), "kept");
  EXPECT_EQ(ReadFileBytes(folder.path() / "goreader/registry.ini.Ab12Cd"), "kept");
}

// What stands where the store's file goes is checked before the store is
// used, and a pipe there is never waited on.
TEST(RegistryStore, OnlyARegularFileOrNoneIsUsable) {
  TempFolder folder;
  const std::filesystem::path pipe = folder.path() / "pipe.ini";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.path() / "folder.ini");
  struct Case {
    std::filesystem::path file;
    bool usable;
  } cases[] = {
      {folder.path() / "missing/registry.ini", true},
      {folder.write("registry.ini", "[SOFTWARE\\wvnreg]\nfilename=f\n"), true},
      {folder.path() / "folder.ini", false},
      {pipe, false},
      {folder.path() / "registry.ini/below.ini", false},
  };
  for (const Case& c : cases) {
    RegistryStore store(c.file);
    EXPECT_EQ(store.Usable(), c.usable) << c.file;
    // Only unusable paths that exist must throw EStreamError on read; the path below a regular
    // file does not exist and is skipped.
    if (!c.usable && std::filesystem::exists(c.file)) {
      EXPECT_THROW(store.ReadString(kKey, "filename"), EStreamError) << c.file;
    }
  }
}

// A store file that is a link of the user's own to a regular file of the
// user's own (kept with other settings) is written through, and the link
// stays; a link of another user's is replaced by a file, its target left.
TEST(RegistryStore, WritesThroughOnlyALinkOfTheUsersOwnToAFileOfTheUsersOwn) {
  TempFolder folder;
  const std::filesystem::path target = folder.write("dotfiles/registry.ini", "[SOFTWARE\\other]\nx=1\n");
  const std::filesystem::path link = folder.path() / "goreader/registry.ini";
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(target, link);
  RegistryStore store(link);
  // The link and its target are the user's own, so WrittenFile resolves to the target.
  EXPECT_EQ(store.WrittenFile(), target);
  store.WriteString(kKey, "filename", "f");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(RegistryStore(target).ReadString(kKey, "filename"), "f");
  EXPECT_TRUE(store.DeleteKey(kKey));
  EXPECT_TRUE(store.DeleteKey("SOFTWARE\\other"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // Deleting both keys empties the target but leaves it in place, and the link stays a link.
  EXPECT_EQ(ReadFileBytes(target), "");

  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root to make";
  // lchown changes the owner of the link itself, not of its target; making the link another user's
  // requires root.
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  EXPECT_EQ(store.WrittenFile(), link);
  store.WriteString(kKey, "filename", "g");
  // Now the write replaces the link with a regular file, and the target keeps its empty contents.
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(store.ReadString(kKey, "filename"), "g");
  EXPECT_EQ(ReadFileBytes(target), "");
}

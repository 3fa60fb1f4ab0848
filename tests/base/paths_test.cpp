#include "base/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/sysutils.h"
#include "base/workcount.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TEST(Paths, LooksPartsUpWithoutRegardToCase) {
  TempInstall install;
  install.write("system/tryShell.shl", "x");
  EXPECT_EQ(paths::HostPath("SYSTEM\\TRYSHELL.shl"), install.path() / "system/tryShell.shl");
  EXPECT_EQ(paths::HostPath(paths::AppDir() + "system\\tryshell.shl"), install.path() / "system/tryShell.shl");
  // Missing parts are kept as written.
  EXPECT_EQ(paths::HostPath("data\\New.txt"), install.path() / "data/New.txt");
}

// A folder is read once for the names missing in it: a loop that makes
// names and looks them up in another case reads each entry about once, and
// what another program makes, removes or puts in the folder's place shows
// at the next look-up.
TEST(Paths, FolderNamesAreReadOnceAndFollowEveryChange) {
  constexpr int kEntries = 2000;
  TempInstall install;
  const fs::path data = install.path() / "data";
  for (int i = 0; i < kEntries; ++i) fs::create_directory(data / ("old" + IntToStr(i)));
  ThreadWorkCount() = {};
  for (int i = 0; i < kEntries; ++i) {
    const std::string name = "new" + IntToStr(i);
    ASSERT_EQ(paths::HostPath("data\\" + name), data / name);
    fs::create_directory(data / name);
    ASSERT_EQ(paths::HostPath("data\\NEW" + IntToStr(i)), data / name);
  }
  EXPECT_LT(ThreadWorkCount().FolderEntriesRead, std::uint64_t{2} * kEntries);

  auto shell = [](const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; };
  shell("mkdir '" + (data / "Other").string() + "'");
  EXPECT_EQ(paths::HostPath("data\\OTHER"), data / "Other");
  shell("mv '" + (data / "Other").string() + "' '" + (data / "moved").string() + "'");
  EXPECT_EQ(paths::HostPath("data\\OTHER"), data / "OTHER");
  EXPECT_EQ(paths::HostPath("data\\Moved"), data / "moved");
  shell("rmdir '" + (data / "moved").string() + "'");
  EXPECT_EQ(paths::HostPath("data\\Moved"), data / "Moved");
  shell("mv '" + data.string() + "' '" + (install.path() / "gone").string() + "' && mkdir '" + data.string() +
        "' && touch '" + (data / "Y.txt").string() + "'");
  EXPECT_EQ(paths::HostPath("data\\NEW7"), data / "NEW7");
  EXPECT_EQ(paths::HostPath("data\\y.TXT"), data / "Y.txt");
}

TEST(Paths, NamesFromBooksStayInsideTheirFolder) {
  TempInstall install;
  install.write("data/a.txt", "x");
  EXPECT_EQ(paths::ResolveInside("a.txt", "data"), install.path() / "data/a.txt");
  EXPECT_EQ(paths::ResolveInside("sub\\b.txt", "data"), install.path() / "data/sub/b.txt");
  for (const char* bad : {"", "..\\system\\MAIN", "/etc/passwd", "\\x", "c:x", "a/../../x", ".."}) {
    EXPECT_FALSE(paths::ResolveInside(bad, "data")) << bad;
  }
  // An empty folder means the install folder itself.
  EXPECT_EQ(paths::ResolveInside("system\\MAIN", ""), install.path() / "system/MAIN");
  EXPECT_FALSE(paths::ResolveInside("..\\x", ""));
  // A symbolic link that leads out of the folder is refused.
  fs::create_directory_symlink("/tmp", install.path() / "data/out");
  EXPECT_FALSE(paths::ResolveInside("out\\x", "data"));
}

TEST(Paths, TrailByteBackslashIsNoSeparator) {
  TempInstall install;
  std::string cheng = "\xD5\x5C.txt";  // 誠.txt
  auto resolved = paths::ResolveInside(cheng, "data");
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->filename().string(), "誠.txt");
}

TEST(Paths, AControlByteMakesNoFileName) {
  using namespace std::string_literals;
  for (const std::string& name : {"2.WVN\0"s, "a\0\\b.txt"s, "a\x01.txt"s, "a.txt\r\n"s, "\ta.txt"s, "a\x7F"s}) {
    EXPECT_TRUE(paths::HoldsControlByte(name)) << name;
    EXPECT_FALSE(paths::IsBareFileName(name)) << name;
  }
  // GBK characters never use those bytes, whatever their trail byte.
  for (const std::string& name : {"a.txt"s, "\x81\x7E.txt"s, "\xD5\x40\xFE\xFE"s, " a b "s}) {
    EXPECT_FALSE(paths::HoldsControlByte(name)) << name;
    EXPECT_TRUE(paths::IsBareFileName(name)) << name;
  }
}

TEST(Paths, OnlyARegularFileCountsAsAFile) {
  TempInstall install;
  install.write("data/a.txt", "x");
  EXPECT_TRUE(paths::IsRegularFile(install.path() / "data/a.txt"));
  EXPECT_FALSE(paths::IsRegularFile(install.path() / "data"));
  EXPECT_FALSE(paths::IsRegularFile(install.path() / "data/missing.txt"));
}

// The install folder's path must be one that the system's GBK texts name
// exactly; a "\" would be taken for a separator.
TEST(Paths, OnlyPathsThatGbkHoldsWithoutABackslashAreNamable) {
  struct Case {
    const char* path;
    bool namable;
  } cases[] = {
      {"/home/anna/Lumeka", true},
      {"/home/王/墨舟", true},
      {"/home/u/說明", true},
      {"/home/u/my \"100%\" books", true},
      {"/home/Groß/Lumeka", false},
      {"/home/François", false},
      {"/home/björn", false},
      {"/home/한글", false},
      {"/home/u/\xF0\x9F\x98\x80", false},
      {"/home/u/back\\slash", false},
      {"/home/u/\xFF\xFE", false},
  };
  for (const Case& c : cases) EXPECT_EQ(paths::IsSystemNamable(c.path), c.namable) << c.path;
}

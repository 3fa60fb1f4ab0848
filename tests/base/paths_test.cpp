#include "base/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(Paths, PagesNeverWriteTheReadersOwnFiles) {
  TempInstall install;
  install.write("system/open.zvk", "start book");
  install.write("data/notes.txt", "x");
  fs::create_symlink(install.path() / "system/open.zvk", install.path() / "system/alias.txt");
  const struct {
    const char* name;
    const char* folder;
    bool writable;
  } cases[] = {
      {"open.zvk", "system", false},   {"OPEN.ZVK", "system", false},      {"tryshell.shl", "system", false},
      {"localM.zvk", "system", false}, {"help.zvk", "system", false},      {"sys01.dat", "system", false},
      {"sys02.dat", "system", false},  {"MAIN", "system", false},          {"pids.dat", "system", false},
      {"MDC.shl", "system", true},     {"EXT_PAC01.dat", "system", false}, {"ogg.dll", "system", false},
      {"update.exe", "system", false}, {"alias.txt", "system", false},     {"system\\open.zvk", "", false},
      {"TelvoReader.exe", "", false},  {"strings.dat", "system", true},    {"my.shl", "system", true},
      {"notes.txt", "data", true},     {"open.zvk", "data", true},         {"sub\\open.zvk", "system", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paths::ResolveWritable(c.name, c.folder).has_value(), c.writable) << c.folder << "\\" << c.name;
    EXPECT_TRUE(paths::ResolveInside(c.name, c.folder)) << "still readable: " << c.name;
  }
}

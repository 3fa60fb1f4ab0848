#include "platform/shelllink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "base/gbk.h"
#include "base/streams.h"
#include "support/ended_writers.h"
#include "support/temp_folder.h"

namespace {

std::string LineOf(const std::string& entry, const std::string& key) {
  std::size_t at = entry.find("\n" + key + "=");
  if (at == std::string::npos) return "(none)";
  at += key.size() + 2;
  return entry.substr(at, entry.find('\n', at) - at);
}

}  // namespace

TEST(ShellLink, ProgramFoldersSurviveTheDesktopEntryRules) {
  struct Case {
    std::string folder;
    std::string exec;  // as written in the file
    std::string path;
  } cases[] = {
      {"/opt/reader", R"("/opt/reader/TelvoReader.exe")", "/opt/reader"},
      {"/home/u/my books", R"("/home/u/my books/TelvoReader.exe")", "/home/u/my books"},
      {"/home/u/a \"100%\" b", R"("/home/u/a \\"100%%\\" b/TelvoReader.exe")", "/home/u/a \"100%\" b"},
      {"/home/u/$x `y` \\z", R"("/home/u/\\$x \\`y\\` \\\\z/TelvoReader.exe")", R"(/home/u/$x `y` \\z)"},
      {"/home/u/tab\there", R"("/home/u/tab\there/TelvoReader.exe")", R"(/home/u/tab\there)"},
  };
  TempFolder saved;
  for (const Case& c : cases) {
    TShellLink link;
    link.Path = std::filesystem::path(c.folder) / "TelvoReader.exe";
    link.WorkingDirectory = c.folder;
    link.IconLocation = link.Path;
    std::string entry = DesktopEntryText(link, "\xC4\xAB\xD6\xDB");
    EXPECT_EQ(LineOf(entry, "Exec"), c.exec) << c.folder;
    EXPECT_EQ(LineOf(entry, "Path"), c.path) << c.folder;
    EXPECT_EQ(LineOf(entry, "Type"), "Application");
    // Read back, the entry leads to the program it was made for.
    SaveShellLink(link, saved.path(), "\xC4\xAB\xD6\xDB");
    std::optional<TShellLink> loaded = LoadShellLink(ShellLinkFile(saved.path(), "\xC4\xAB\xD6\xDB"));
    ASSERT_TRUE(loaded) << c.folder;
    EXPECT_EQ(loaded->Path, link.Path) << c.folder;
    EXPECT_EQ(loaded->WorkingDirectory, link.WorkingDirectory) << c.folder;
  }
}

TEST(ShellLink, WhatIsNoDesktopEntryLoadsAsNothing) {
  TempFolder folder;
  const std::filesystem::path pipe = folder.path() / "pipe.desktop";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::filesystem::path& file :
       {folder.path() / "missing.desktop", folder.path(), pipe, folder.write("empty.desktop", ""),
        folder.write("other.desktop", "[Other]\nExec=/opt/reader/TelvoReader.exe\n")})
    EXPECT_FALSE(LoadShellLink(file)) << file;
}

TEST(ShellLink, WebLinksAndTextsAreUtf8) {
  TShellLink link;
  link.Url = "http://example.org/help.php";
  link.Description = "\xCA\xB9\xD3\xC3\xB0\xEF\xD6\xFA.lnk";  // 使用帮助.lnk
  std::string entry = DesktopEntryText(link, " \xCA\xB9\xD3\xC3");
  EXPECT_EQ(LineOf(entry, "Type"), "Link");
  EXPECT_EQ(LineOf(entry, "URL"), "http://example.org/help.php");
  EXPECT_EQ(LineOf(entry, "Exec"), "(none)");
  EXPECT_EQ(LineOf(entry, "Name"), "\\s使用");
  EXPECT_EQ(LineOf(entry, "Comment"), "使用帮助.lnk");
  EXPECT_EQ(entry.substr(0, 16), "[Desktop Entry]\n");
  TempFolder folder;
  SaveShellLink(link, folder.path(), "help");
  std::optional<TShellLink> loaded = LoadShellLink(ShellLinkFile(folder.path(), "help"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Url, link.Url);
  EXPECT_TRUE(loaded->Path.empty());
}

TEST(ShellLink, SavedUnderItsNameAsAProgramFile) {
  TempFolder folder;
  TShellLink link;
  link.Path = "/opt/reader/TelvoReader.exe";
  // What a writer killed before it renamed its file left.
  const std::string scratch = EndedWritersScratch("墨舟阅读器.desktop");
  folder.write(scratch, "[Desktop Entry]\n");
  SaveShellLink(link, folder.path(), "\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7");  // 墨舟阅读器
  std::filesystem::path file = folder.path() / "墨舟阅读器.desktop";
  EXPECT_EQ(ShellLinkFile(folder.path(), "\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7"), file);
  EXPECT_EQ(ReadFileBytes(file), DesktopEntryText(link, "\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7"));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / scratch));
}

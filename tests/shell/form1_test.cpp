// The main window's start-up: the checks run while it is made, the
// shortcuts, the first tick with the command line, and closing.
#include "shell/form1.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/gbk.h"
#include "base/scrambler.h"
#include "platform/closewindow.h"
#include "platform/fakes/recordingwindow.h"
#include "platform/fontcoverage.h"
#include "reader_harness.h"
#include "shell/readertexts.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& file) {
  TFileStream in(file, FileMode::OpenRead);
  std::string text(static_cast<std::size_t>(in.Size()), '\0');
  in.Read(text.data(), in.Size());
  return text;
}

fs::path Utf8Name(std::string_view gbkName) { return gbk::toUtf8(gbkName) + ".desktop"; }

}  // namespace

TEST_F(ReaderTest, SoundLibrariesAreUnpackedOrTheirPackageIsMissedAndTheStartEnds) {
  fs::remove(install.path() / "system" / "vorbisfile.dll");
  WriteBook(install.path() / "system" / "EXT_PAC01.dat", {{"vorbisfile.dll", "new"}, {"ogg.dll", "new"}});
  auto reader = MakeReader();
  EXPECT_TRUE(reader->AbortStart);
  EXPECT_EQ(FileText(install.path() / "system" / "vorbisfile.dll"), "new");
  EXPECT_EQ(FileText(install.path() / "system" / "ogg.dll"), "new");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::LibrariesUnpacked)});
  reader->FormShow();
  EXPECT_EQ(terminated, 1);
  EXPECT_EQ(reader->MainViewer, nullptr);

  dialogs.calls.clear();
  fs::remove(install.path() / "system" / "EXT_PAC01.dat");
  EXPECT_TRUE(MakeReader()->AbortStart);
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::DataIncomplete)});
}

TEST_F(ReaderTest, ACompleteInstallationWithTheDownloadCentreRunningStartsQuietly) {
  RecordingWindow centre(*windows, installnames::DownloadCentreTitle);
  install.write(std::string(installnames::DownloadCentreProgram), "program");
  auto reader = MakeReader();
  EXPECT_FALSE(reader->AbortStart);
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(launcher.starts.empty());
  EXPECT_FALSE(fs::exists(Desktop()));
}

TEST_F(ReaderTest, TheDownloadCentreIsUnpackedAndStartedWhenItDoesNotRun) {
  WriteBook(install.path() / "system" / "EXT_DLC01.dat", {{"TelvoDlCenter.exe", "centre"}});
  WriteBook(install.path() / "system" / "EXT_UPD01.dat", {{"update.exe", "updater"}});
  auto reader = MakeReader();
  ASSERT_EQ(launcher.starts.size(), 1u);
  EXPECT_EQ(launcher.starts[0].Program, install.path() / "TelvoDlCenter.exe");
  EXPECT_TRUE(launcher.starts[0].Arguments.empty());
  EXPECT_EQ(FileText(install.path() / "update.exe"), "updater");
  struct stat info {};
  ASSERT_EQ(::stat((install.path() / "TelvoDlCenter.exe").c_str(), &info), 0);
  EXPECT_NE(info.st_mode & 0100, 0u);
}

TEST_F(ReaderTest, AnOlderDownloadCentreIsAskedToCloseABoundedNumberOfTimes) {
  RecordingWindow old(*windows, installnames::OldDownloadCentreTitle);
  install.write("system/EXT_DLC01.dat", "package");
  auto reader = MakeReader();
  EXPECT_TRUE(reader->AbortStart);
  EXPECT_FALSE(fs::exists(install.path() / "system" / "EXT_DLC01.dat"));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::OldCentreRunning)});
  EXPECT_EQ(old.texts, std::vector<std::string>(kCloseRequests, "CLOSESELF"));
  EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(ReaderTest, AMissingUninstallerBringsTheFiveShortcuts) {
  fs::create_directory(Desktop());  // a home with a desktop folder
  fs::remove(install.path() / installnames::UninstallProgram);
  WriteBook(install.path() / "system" / "EXT_UNI01.dat", {{"uninstall.exe", "program"}});
  MakeReader();
  EXPECT_EQ(FileText(install.path() / installnames::UninstallProgram), "program");
  const fs::path group = Programs() / gbk::toUtf8(installnames::ProgramsGroup);
  for (std::string_view name :
       {installnames::ReaderShortcut, installnames::DownloadCentreShortcut, installnames::HomePageShortcut,
        installnames::HelpShortcut, installnames::UninstallShortcut})
    EXPECT_TRUE(fs::exists(group / Utf8Name(name))) << gbk::toUtf8(name);
  const std::string reader = FileText(Desktop() / Utf8Name(installnames::ReaderShortcut));
  EXPECT_NE(reader.find("Exec=\"" + (install.path() / "TelvoReader.exe").string() + "\""), std::string::npos);
  const std::string help = FileText(group / Utf8Name(installnames::HelpShortcut));
  EXPECT_NE(help.find("Type=Link"), std::string::npos);
  EXPECT_NE(help.find("help.php"), std::string::npos);
  const std::string uninstall = FileText(group / Utf8Name(installnames::UninstallShortcut));
  EXPECT_NE(uninstall.find("Type=Application"), std::string::npos);
  EXPECT_EQ(uninstall.find("URL="), std::string::npos);
}

TEST_F(ReaderTest, AnUninstallerThatCouldNotBeUnpackedGetsNoShortcut) {
  fs::remove(install.path() / installnames::UninstallProgram);
  // The uninstaller's package is missing, as the files of a folder that the
  // user cannot write into never come out of it.
  MakeReader();
  const fs::path group = Programs() / gbk::toUtf8(installnames::ProgramsGroup);
  EXPECT_TRUE(fs::exists(group / Utf8Name(installnames::ReaderShortcut)));
  EXPECT_FALSE(fs::exists(group / Utf8Name(installnames::UninstallShortcut)));
}

TEST_F(ReaderTest, WithoutAChineseFontTheReaderSaysSoOnceAtTheStart) {
  struct Fonts : FontCoverage {
    bool chinese = false;
    bool CoversChinese() override { return chinese; }
  } fonts;
  ScopedService<FontCoverage> useFonts(fonts);
  for (bool chinese : {false, true}) {
    fonts.chinese = chinese;
    dialogs.calls.clear();
    auto reader = MakeReader();
    reader->FormShow();
    clock.Advance(600);
    const std::vector<std::string> told = dialogs.boxTexts();
    EXPECT_EQ(std::count(told.begin(), told.end(), std::string(readertexts::NoChineseFont)), chinese ? 0 : 1);
  }
}

TEST_F(ReaderTest, TheFirstTickOpensTheCommandLinesTarget) {
  WriteBook(install.path() / "system" / "open.zvk", {{"default.txt", "start"}});
  WriteBook(install.path() / "system" / "localM.zvk", {{"default.txt", "local"}});
  WriteBook(install.path() / "data" / "my books" / "a.zvk", {{"index.txt", "mine"}});
  struct Case {
    std::vector<std::string> args;
    std::string book;  // the end of the book opened; "" when the reader ends
  } cases[] = {
      {{}, "open.zvk"},
      {{ScrambleText("LOCALM")}, "localM.zvk"},
      {{ScrambleText("LOCALOPEN data\\my books\\a.zvk")}, "my books\\a.zvk"},
      {{ScrambleText("LOCALOPEN")}, ""},
      {{"not scrambled"}, ""},
  };
  for (const Case& c : cases) {
    terminated = 0;
    auto reader = MakeReader(c.args);
    reader->FormShow();
    clock.Advance(599);
    EXPECT_EQ(reader->MainViewer, nullptr);
    clock.Advance(1);
    ASSERT_NE(reader->MainViewer, nullptr);
    EXPECT_EQ(reader->MainViewer->ShelfFile, reader->ExeDir + "system\\tryShell.shl");
    if (c.book.empty()) {
      EXPECT_EQ(terminated, 1) << c.args.front();
    } else {
      EXPECT_EQ(terminated, 0) << c.book;
      EXPECT_TRUE(reader->MainViewer->ArchiveName.ends_with(c.book)) << reader->MainViewer->ArchiveName;
    }
    clock.Advance(600);
    EXPECT_EQ(terminated, c.book.empty() ? 1 : 0);
  }
}

TEST_F(ReaderTest, ClosingHonoursTheLockExceptOnSystemBooksAndEmptiesOnlyTheCachesFiles) {
  WriteBook(install.path() / "system" / "open.zvk", {{"default.txt", "start"}});
  WriteBook(install.path() / "data" / "b.zvk", {{"index.txt", "book"}});
  const fs::path outside = install.write("data/keep.txt", "kept");
  install.write("cache/page.txt", "cached");
  fs::create_directory(install.path() / "cache" / "folder");
  install.write("cache/folder/inner.txt", "inner");
  fs::create_symlink(outside, install.path() / "cache" / "link");

  auto reader = MakeReader();
  reader->FormShow();
  clock.Advance(600);
  Send(*reader, "____TOP____APPLICATION_CLOSE 1");
  EXPECT_TRUE(reader->Close()) << "the start book always closes";
  EXPECT_EQ(terminated, 1);
  EXPECT_FALSE(fs::exists(install.path() / "cache" / "page.txt"));
  EXPECT_FALSE(fs::is_symlink(install.path() / "cache" / "link"));
  EXPECT_EQ(FileText(outside), "kept");
  EXPECT_TRUE(fs::exists(install.path() / "cache" / "folder" / "inner.txt"));

  reader->MainViewer->OpenBookFile(reader->ExeDir + "data\\b.zvk");
  reader->CloseAllowed = true;
  Send(*reader, "____TOP____APPLICATION_CLOSE 1");
  EXPECT_FALSE(reader->Close());
  EXPECT_EQ(terminated, 1);
  Send(*reader, "____TOP____APPLICATION_CLOSE 0");
  EXPECT_TRUE(reader->Close());
  EXPECT_EQ(terminated, 2);
}

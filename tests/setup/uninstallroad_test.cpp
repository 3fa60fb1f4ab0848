#include "setup/uninstallroad.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "base/installnames.h"
#include "base/streams.h"
#include "platform/fakes/recordingwindow.h"
#include "platform/instancelock.h"
#include "platform/shelllink.h"
#include "setup/keptentries.h"
#include "setup/setup_world.h"
#include "setup/setuptexts.h"
#include "support/ended_writers.h"

namespace {

const std::string kDone = "\xD0\xB6\xD4\xD8\xCD\xEA\xB3\xC9!";                            // 卸载完成!
const std::string kAlreadyRemoved = "\xD2\xD1\xBE\xAD\xD0\xB6\xD4\xD8\xB9\xFD\xC1\xCB!";  // 已经卸载过了!
const std::string kCloseReaderFirst =
    "\xC7\xEB\xCF\xC8\xB9\xD8\xB1\xD5\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7\xD4\xD9\xD0\xB6\xD4\xD8!";
const std::string kCaption = "\xC4\xAB\xD6\xDB\xC8\xED\xBC\xFE\xD0\xB6\xD4\xD8";  // 墨舟软件卸载
const std::string kSetupAtWork =
    "\xC1\xED\xD2\xBB\xB8\xF6\xB0\xB2\xD7\xB0\xBB\xF2\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2\xD5\xFD\xD4\xDA\xB4\xA6\xC0\xED"
    "\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xAC\xC7\xEB\xB5\xC8\xCB\xFC\xBD\xE1\xCA\xF8\xBA\xF3\xD4\xD9\xCA\xD4"
    "\xA3\xA1";  // 另一个安装或卸载程序正在处理这个文件夹，请等它结束后再试！

// The entries that the installer and the reader of `folder` make, the
// desktop's older names too, as they make them.
void MakeEntries(const SetupWorld& world, const fs::path& folder) {
  auto program = [&](std::string_view file) {
    TShellLink link;
    link.Path = folder / file;
    link.WorkingDirectory = folder;
    return link;
  };
  for (std::string_view name :
       {installnames::OldReaderShortcut, installnames::OlderReaderShortcut, installnames::ReaderShortcut})
    SaveShellLink(program(installnames::ReaderProgram), world.Desktop(), name);
  const fs::path group = world.Programs() / "墨舟互动阅读软件";
  fs::create_directories(group);
  SaveShellLink(program(installnames::ReaderProgram), group, installnames::ReaderShortcut);
  SaveShellLink(program(installnames::DownloadCentreProgram), group, installnames::DownloadCentreShortcut);
  SaveShellLink(program(installnames::UninstallProgram), group, installnames::UninstallShortcut);
  TShellLink web;
  web.Url = "http://www.example.com/";
  for (std::string_view name : {installnames::HomePageShortcut, installnames::HelpShortcut})
    SaveShellLink(web, group, name);
}

class UninstallRoadTest : public ::testing::Test {
protected:
  // An installation made by the installer, with what the reader and its
  // books add later: the uninstaller, the menu entries, books' data and
  // downloads, and links that lead out of the install folder.
  UninstallRoadTest() {
    TFolderPayload payload(world.Payload());
    std::string destination = Folder().string();
    EXPECT_EQ(TInstallRoad(payload).InstallFiles(destination), TInstallResult::Completed);
    WriteFileBytes(Folder() / "uninstall.exe", "uninstaller");
    MakeEntries(world, Folder());
    world.temp.write("applications/other.desktop", "");
    world.temp.write("Desktop/notes.txt", "");
    world.temp.write("outside/keep.txt", "kept");
    world.temp.write("my \"100%\" books2/keep.txt", "kept");
    world.temp.write("my \"100%\" books/data/book/deep/record.wvn", "r");
    world.temp.write("my \"100%\" books/download/part.zvk", "p");
    world.temp.write("my \"100%\" books/cache/page.txt", "c");
    fs::create_directory_symlink(world.temp.path() / "outside", Folder() / "data/folder link");
    fs::create_symlink(world.temp.path() / "outside/keep.txt", Folder() / "system/file link");
    world.registry.WriteString("SOFTWARE\\other", "x", "1");
    world.dialogs.calls.clear();
  }

  TUninstallResult Uninstall(const fs::path& folder) {
    TUninstallRoad road(folder, folder / "uninstall.exe");
    road.SenderHandle = 21;
    return road.Run();
  }

  fs::path Folder() const { return world.temp.path() / "my \"100%\" books"; }

  SetupWorld world;
};

}  // namespace

TEST_F(UninstallRoadTest, RemovesEverythingTheInstallationMadeAndNothingElse) {
  RecordingWindow centre(*world.windows, installnames::DownloadCentreTitle);
  RecordingWindow oldCentre(*world.windows, installnames::OldDownloadCentreTitle);
  centre.closeOn = oldCentre.closeOn = "CLOSESELF";
  const std::set<std::string> outside = Tree(world.temp.path() / "outside");
  // What writers of the entries killed before they ended left.
  world.temp.write("Desktop/" + EndedWritersScratch("墨舟阅读器.desktop"), "");
  world.temp.write("applications/墨舟互动阅读软件/" + EndedWritersScratch("使用帮助.desktop", "x9y8z7"), "");

  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::Completed);
  EXPECT_EQ(centre.texts, std::vector<std::string>{"CLOSESELF"});
  EXPECT_EQ(oldCentre.texts, std::vector<std::string>{"CLOSESELF"});
  EXPECT_EQ(centre.senders, std::vector<std::int32_t>{21});
  EXPECT_EQ(world.clock.NowMs(), 2 * 1500);
  ASSERT_EQ(world.dialogs.calls.size(), 1u);
  EXPECT_EQ(world.dialogs.calls[0].text, kDone);
  EXPECT_EQ(world.dialogs.calls[0].caption, kCaption);

  EXPECT_FALSE(fs::exists(fs::symlink_status(Folder())));
  EXPECT_EQ(Tree(world.temp.path() / "outside"), outside);
  EXPECT_EQ(ReadFileBytes(world.temp.path() / "outside/keep.txt"), "kept");
  EXPECT_EQ(ReadFileBytes(world.temp.path() / "my \"100%\" books2/keep.txt"), "kept");
  EXPECT_EQ(world.registry.ReadString("SOFTWARE\\wvnreg", "filename"), std::nullopt);
  EXPECT_EQ(world.registry.ReadString("SOFTWARE\\other", "x"), "1");
  EXPECT_EQ(Tree(world.Desktop()), std::set<std::string>{"notes.txt"});
  EXPECT_EQ(Tree(world.Programs()), std::set<std::string>{"other.desktop"});
}

TEST_F(UninstallRoadTest, TheReadersOwnBooksStayWithTheirFolder) {
  world.temp.write("my \"100%\" books/books/mine.zvk", "the reader's book");
  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::Completed);
  EXPECT_EQ(Tree(Folder()), (std::set<std::string>{"books", "books/mine.zvk"}));
  EXPECT_EQ(ReadFileBytes(Folder() / "books/mine.zvk"), "the reader's book");
}

TEST_F(UninstallRoadTest, ScratchFilesOfKilledWritersGoWithTheFolder) {
  for (const std::string& file :
       {EndedWritersScratch("TelvoReader.exe"), EndedWritersScratch("update.exe"),
        EndedWritersScratch("TelvoDlCenter.exe"), EndedWritersScratch("uninstall.exe"),
        EndedWritersScratch("goreader-media.so"), "books/" + EndedWritersScratch("gobook.zvk"),
        "books/" + EndedWritersScratch("gobook-note.tpl")})
    world.temp.write("my \"100%\" books/" + file, "scratch");
  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::Completed);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Folder())));
}

TEST_F(UninstallRoadTest, AFolderWithoutTheReaderIsLeftAsItIs) {
  fs::remove(Folder() / "TelvoReader.exe");
  const std::set<std::string> before = Tree(Folder());
  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::AlreadyRemoved);
  EXPECT_EQ(world.dialogs.boxTexts(), std::vector<std::string>{kAlreadyRemoved});
  EXPECT_EQ(Tree(Folder()), before);
  EXPECT_TRUE(world.registry.ReadString("SOFTWARE\\wvnreg", "filename"));
  EXPECT_EQ(Tree(world.Programs()).size(), 7u);
}

TEST_F(UninstallRoadTest, NothingIsRemovedWhileAReaderStartedFromTheFolderRuns) {
  // The reader took the lock of its folder by another spelling of its path,
  // started from another login, with a runtime folder of its own.
  fs::create_directory(world.temp.path() / "other run");
  std::optional<InstanceLock> reader;
  {
    ScopedEnv otherLogin("XDG_RUNTIME_DIR", (world.temp.path() / "other run").string());
    reader.emplace(
        InstanceLock::ForFolder(installnames::ReaderLock, world.temp.path() / "outside/../my \"100%\" books/"));
  }
  ASSERT_TRUE(reader->Owned());
  const std::set<std::string> before = Tree(Folder());
  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::ReaderRunning);
  EXPECT_EQ(world.dialogs.boxTexts(), std::vector<std::string>{kCloseReaderFirst});
  EXPECT_EQ(Tree(Folder()), before);
  EXPECT_TRUE(world.registry.ReadString("SOFTWARE\\wvnreg", "filename"));
  EXPECT_EQ(Tree(world.Desktop()).size(), 4u);
}

// A second uninstaller, or an installer, at work on the folder: nothing is
// removed, and the message says so rather than blaming a reader.
TEST_F(UninstallRoadTest, NothingIsRemovedWhileAnotherSetupProgramWorksOnTheFolder) {
  InstanceLock other = InstanceLock::ForFolder(installnames::SetupLock, Folder());
  ASSERT_TRUE(other.Owned());
  const std::set<std::string> before = Tree(Folder());
  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::SetupAtWork);
  EXPECT_EQ(world.dialogs.boxTexts(), std::vector<std::string>{kSetupAtWork});
  EXPECT_EQ(Tree(Folder()), before);
}

// Two installations make entries and a record of the same names, each the
// last maker's: removing one installation leaves those of the other.
TEST_F(UninstallRoadTest, AnotherInstallationKeepsItsEntriesAndRecord) {
  const fs::path second = world.temp.path() / "second";
  TFolderPayload payload(world.Payload());
  std::string destination = second.string();
  ASSERT_EQ(TInstallRoad(payload).InstallFiles(destination), TInstallResult::Completed);
  WriteFileBytes(second / "uninstall.exe", "uninstaller");
  world.registry.WriteString("SOFTWARE\\wvnreg", "filename", (Folder() / "TelvoReader.exe").string());
  MakeEntries(world, Folder());
  const std::set<std::string> desktop = Tree(world.Desktop()), programs = Tree(world.Programs());

  EXPECT_EQ(Uninstall(second), TUninstallResult::Completed);
  EXPECT_FALSE(fs::exists(fs::symlink_status(second)));
  EXPECT_EQ(Tree(world.Desktop()), desktop);
  EXPECT_EQ(Tree(world.Programs()), programs);
  EXPECT_EQ(world.registry.ReadString("SOFTWARE\\wvnreg", "filename"), (Folder() / "TelvoReader.exe").string());

  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::Completed);
  EXPECT_EQ(Tree(world.Desktop()), std::set<std::string>{"notes.txt"});
  EXPECT_EQ(Tree(world.Programs()), std::set<std::string>{"other.desktop"});
  EXPECT_EQ(world.registry.ReadString("SOFTWARE\\wvnreg", "filename"), std::nullopt);
}

// A run killed once the reader had gone left no more than the uninstaller,
// its locks' files and, unless it was killed after that went, the list of
// what the folder kept: the next run says the installation is removed and
// finishes. The folder goes only where its list says the install made it;
// without the list it may be one that the person had, and it stays.
TEST_F(UninstallRoadTest, ARemovalCutShortAfterTheReaderWentIsFinished) {
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "the list left" : "the list gone");
    const fs::path cut = world.temp.path() / "cut";
    world.temp.write("cut/uninstall.exe", "uninstaller");
    for (std::string_view lock : {installnames::ReaderLock, installnames::SetupLock})
      WriteFileBytes(InstanceLock::FolderLockFile(lock, cut), "");
    if (listed) TKeptEntries::MadeFolder({}).Save(cut);
    world.dialogs.calls.clear();
    EXPECT_EQ(Uninstall(cut), TUninstallResult::AlreadyRemoved);
    EXPECT_EQ(world.dialogs.boxTexts(), std::vector<std::string>{kAlreadyRemoved});
    if (listed) EXPECT_FALSE(fs::exists(fs::symlink_status(cut)));
    else EXPECT_TRUE(fs::is_directory(cut) && fs::is_empty(cut));
    fs::remove_all(cut);
  }
}

// A pipe where the registry's file goes keeps nobody waiting: the removal
// ends, and the pipe stays as it was.
TEST_F(UninstallRoadTest, APipeInPlaceOfTheRegistryFileIsNotWaitedOn) {
  const fs::path pipe = world.temp.path() / "registry.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  RegistryStore piped(pipe);
  ScopedService<RegistryStore> guard(piped);
  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::Completed);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Folder())));
  EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
}

TEST_F(UninstallRoadTest, AReaderOfAnotherInstallFolderDoesNotStopTheRemoval) {
  InstanceLock user(installnames::ReaderLock);
  InstanceLock other = InstanceLock::ForFolder(installnames::ReaderLock, world.temp.path() / "outside");
  ASSERT_TRUE(user.Owned() && other.Owned());
  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::Completed);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Folder())));
}

TEST_F(UninstallRoadTest, LinksPlantedInTheFolderAreRemovedAsLinks) {
  world.temp.write("outside/gobook.zvk", "outside book");
  world.temp.write("outside/gobook-note.tpl", "outside template");
  world.temp.write("outside/MAIN", "outside");
  const std::set<std::string> outside = Tree(world.temp.path() / "outside");
  fs::remove_all(Folder() / "books");
  fs::create_directory_symlink(world.temp.path() / "outside", Folder() / "books");
  fs::remove_all(Folder() / "system");
  fs::create_directory_symlink(world.temp.path() / "outside", Folder() / "system");
  for (const char* program : {"update.exe", "TelvoDlCenter.exe"}) {
    fs::remove(Folder() / program);
    fs::create_symlink(world.temp.path() / "outside/MAIN", Folder() / program);
  }
  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::Completed);
  EXPECT_EQ(Tree(world.temp.path() / "outside"), outside);
  EXPECT_EQ(ReadFileBytes(world.temp.path() / "outside/gobook.zvk"), "outside book");
  EXPECT_FALSE(fs::exists(fs::symlink_status(Folder())));
}

TEST_F(UninstallRoadTest, AProtectedFolderKeepsItsFoldersAndStays) {
  const fs::path home = world.Home();
  world.temp.write("home/TelvoReader.exe", "reader");
  world.temp.write("home/uninstall.exe", "uninstaller");
  world.temp.write("home/data/mine.txt", "mine");
  world.temp.write("home/system/MAIN", "main");
  world.temp.write("home/books/gobook.zvk", "a book of the home folder");
  EXPECT_EQ(Uninstall(home.string() + "/"), TUninstallResult::Completed);
  EXPECT_EQ(Tree(home),
            (std::set<std::string>{"books", "books/gobook.zvk", "data", "data/mine.txt", "system", "system/MAIN"}));
}

TEST_F(UninstallRoadTest, AnUninstallerStartedFromElsewhereKeepsItsOwnFile) {
  const fs::path elsewhere = world.temp.write("build/uninstall.exe", "uninstaller");
  TUninstallRoad road(Folder(), elsewhere);
  EXPECT_EQ(road.Run(), TUninstallResult::Completed);
  EXPECT_EQ(ReadFileBytes(elsewhere), "uninstaller");
  EXPECT_EQ(Tree(Folder()), std::set<std::string>{"uninstall.exe"});
}

// Installed into a folder that the person used (the wizard's question
// answered yes), the uninstaller leaves exactly what stood there before:
// files and folders among the parts it removes, with what the reader added
// to them going as before.
TEST(UninstallRoad, WhatStoodInTheFolderBeforeTheInstallStays) {
  SetupWorld world;
  const fs::path folder = world.temp.path() / "Documents";
  for (const char* file : {"thesis.txt", "data/notes.cfg", "download/photo.jpg", "system/mine/a.txt", "books/mine.zvk",
                           "cache/mine/keep.tmp"})
    world.temp.write("Documents/" + std::string(file), file);
  fs::create_directories(folder / "data/empty");
  const std::set<std::string> before = Tree(folder);
  TFolderPayload payload(world.Payload());
  TInstallRoad installer(payload);
  installer.OnAskYesNo = [](std::string_view) { return true; };
  std::string destination = folder.string();
  ASSERT_EQ(installer.InstallFiles(destination), TInstallResult::Completed);
  WriteFileBytes(folder / "uninstall.exe", "uninstaller");
  world.temp.write("Documents/data/1.WVN", "a record the reader saved");
  world.temp.write("Documents/data/empty/x", "");
  world.temp.write("Documents/cache/page.txt", "c");
  world.temp.write("Documents/download/part.zvk", "p");

  EXPECT_EQ(TUninstallRoad(folder, folder / "uninstall.exe").Run(), TUninstallResult::Completed);
  EXPECT_EQ(Tree(folder), before);
  for (const char* file : {"thesis.txt", "data/notes.cfg", "download/photo.jpg", "system/mine/a.txt", "books/mine.zvk"})
    EXPECT_EQ(ReadFileBytes(folder / file), file) << file;
}

// The data, cache, system and download folders go with all they hold; a
// file of the person's that bears one of those names is no such folder and
// stays, and with it the install folder.
TEST(UninstallRoad, AFileNamedLikeARemovedFolderStays) {
  struct Case {
    const char* what;
    const char* name;
    const char* link;  // where a link of that name leads, or "" for a file
  } cases[] = {
      {"a file", "download", ""},
      {"a file in other letters", "Download", ""},
      {"a link to a file", "download", "outside/photo.jpg"},
      {"a link that leads nowhere", "download", "outside/gone"},
  };
  for (const Case& c : cases) {
    SetupWorld world;
    const fs::path folder = world.temp.path() / "Lumeka";
    TFolderPayload payload(world.Payload());
    std::string destination = folder.string();
    ASSERT_EQ(TInstallRoad(payload).InstallFiles(destination), TInstallResult::Completed) << c.what;
    WriteFileBytes(folder / "uninstall.exe", "uninstaller");
    world.temp.write("outside/photo.jpg", "the person's photo");
    if (*c.link) fs::create_symlink(world.temp.path() / c.link, folder / c.name);
    else world.temp.write("Lumeka/" + std::string(c.name), "the person's file");

    EXPECT_EQ(TUninstallRoad(folder, folder / "uninstall.exe").Run(), TUninstallResult::Completed) << c.what;
    ASSERT_TRUE(fs::is_directory(folder)) << c.what;
    std::set<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename());
    EXPECT_EQ(left, std::set<std::string>{c.name}) << c.what;
    if (!*c.link) {
      EXPECT_EQ(ReadFileBytes(folder / c.name), "the person's file") << c.what;
    }
    EXPECT_EQ(ReadFileBytes(world.temp.path() / "outside/photo.jpg"), "the person's photo") << c.what;
  }
}

// The install folder itself stays when it stood before the install, empty
// as it was, and goes when the install made it, with the levels above it
// that the install made; a level that stood, or that holds anything else
// by then, stays, and so do the levels above one that stays. Moved
// elsewhere, the folder takes none of the levels it left.
TEST(UninstallRoad, WhatTheInstallMadeOfTheFolderAndAboveItGoes) {
  struct Case {
    const char* name;
    const char* stood;       // made before the install, "" for nothing
    const char* addedAfter;  // a file that the person adds after it
    const char* movedTo;     // where the folder is moved after it
    std::set<std::string> left;
  } cases[] = {
      {"folder stood", "up/a/b/Lumeka", "", "", {"up", "up/a", "up/a/b", "up/a/b/Lumeka"}},
      {"folder made", "up/a/b", "", "", {"up", "up/a", "up/a/b"}},
      {"levels made", "up", "", "", {"up"}},
      {"a level made holds more", "up", "up/a/theirs.txt", "", {"up", "up/a", "up/a/theirs.txt"}},
      {"moved", "up", "", "up/moved", {"up", "up/a", "up/a/b"}},
  };
  for (const Case& c : cases) {
    SetupWorld world;
    const fs::path root = world.temp.path() / "root";
    fs::create_directories(root / c.stood);
    const fs::path folder = root / "up/a/b/Lumeka";
    TFolderPayload payload(world.Payload());
    std::string destination = folder.string();
    ASSERT_EQ(TInstallRoad(payload).InstallFiles(destination), TInstallResult::Completed) << c.name;
    WriteFileBytes(folder / "uninstall.exe", "uninstaller");
    if (*c.addedAfter) WriteFileBytes(root / c.addedAfter, "theirs");
    fs::path installed = folder;
    if (*c.movedTo) fs::rename(folder, installed = root / c.movedTo);

    EXPECT_EQ(TUninstallRoad(installed, installed / "uninstall.exe").Run(), TUninstallResult::Completed) << c.name;
    EXPECT_EQ(Tree(root), c.left) << c.name;
  }
}

// The reader's lock where something other than a file stands: nothing is
// removed, and the message says why.
TEST_F(UninstallRoadTest, ALockThatCannotBeUsedStopsTheRemoval) {
  fs::create_directory(InstanceLock::FolderLockFile(installnames::ReaderLock, Folder()));
  const std::set<std::string> before = Tree(Folder());
  EXPECT_EQ(Uninstall(Folder()), TUninstallResult::LockUnusable);
  ASSERT_EQ(world.dialogs.boxTexts().size(), 1u);
  EXPECT_TRUE(world.dialogs.boxTexts()[0].starts_with(setuptexts::LockUnusable)) << world.dialogs.boxTexts()[0];
  EXPECT_EQ(Tree(Folder()), before);
}

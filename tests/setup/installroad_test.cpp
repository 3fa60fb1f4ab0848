#include "setup/installroad.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/installnames.h"
#include "base/paths.h"
#include "platform/fakes/fakeshellfolders.h"
#include "platform/fakes/recordingwindow.h"
#include "platform/homefolder.h"
#include "platform/instancelock.h"
#include "platform/shelllink.h"
#include "setup/installrecord.h"
#include "setup/keptentries.h"
#include "setup/setup_world.h"
#include "setup/setuptexts.h"
#include "support/ended_writers.h"
#include "support/full_disk.h"

namespace {

const std::string kReaderDesktopEntry = "墨舟阅读器.desktop";

// The desktop entry that an older installation left under its older name,
// starting `program`.
std::string OldEntry(const fs::path& program) {
  TShellLink link;
  link.Path = program;
  link.WorkingDirectory = program.parent_path();
  return DesktopEntryText(link, installnames::OldReaderShortcut);
}

class InstallRoadTest : public ::testing::Test {
protected:
  // Runs the road from the payload folder, recording progress and prompts.
  TInstallResult Install(std::string& destination, TPayload& payload) {
    TInstallRoad road(payload);
    road.SenderHandle = 12;
    road.OnProgress = [this](int position) {
      progress.push_back(position);
      if (atProgress) atProgress(position);
    };
    road.OnShowTip = [this](std::string_view tip) { tips.emplace_back(tip); };
    if (answer) {
      road.OnAskYesNo = [this](std::string_view question) {
        questions.emplace_back(question);
        return *answer;
      };
    }
    return road.InstallFiles(destination);
  }
  TInstallResult Install(std::string& destination) {
    TFolderPayload payload(world.Payload());
    return Install(destination, payload);
  }

  // A destination whose name holds blanks, quotes and "%".
  fs::path Folder() const { return world.temp.path() / "my \"100%\" books"; }

  void ExpectEveryItemWritten(const fs::path& folder) {
    for (std::string_view item : TInstallRoad::PayloadItems()) {
      fs::path file = ItemPath(folder, item);
      EXPECT_EQ(ReadFileBytes(file), PayloadBytes(item)) << item;
      struct stat info {};
      ASSERT_EQ(::stat(file.c_str(), &info), 0);
      EXPECT_EQ((info.st_mode & 0100) != 0, item.ends_with(".exe")) << item;
    }
  }

  SetupWorld world;
  std::vector<int> progress;
  // What happens in the world as the road shows a progress position.
  std::function<void(int)> atProgress;
  std::vector<std::string> tips;
  // The answer to the road's questions, as the wizard gives it; nothing:
  // the headless installer, which asks nothing.
  std::optional<bool> answer;
  std::vector<std::string> questions;
};

}  // namespace

TEST_F(InstallRoadTest, WritesThePayloadRecordsTheInstallationAndMakesTheShortcut) {
  // An older installation, with the package it left that the reader no
  // longer reads.
  world.temp.write("my \"100%\" books/TelvoReader.exe", "older reader");
  world.temp.write("my \"100%\" books/system/sys01.zvk", "leftover");
  WriteFileBytes(world.Desktop() / "TelvoReader.desktop", OldEntry(Folder() / "TelvoReader.exe"));
  // What an install killed while it wrote the desktop entry left.
  const std::string scratch = EndedWritersScratch(kReaderDesktopEntry);
  WriteFileBytes(world.Desktop() / scratch, "scratch");
  std::string destination = Folder().string();

  EXPECT_EQ(Install(destination), TInstallResult::Completed);
  EXPECT_EQ(destination, Folder().string() + "/");
  ExpectEveryItemWritten(Folder());
  EXPECT_FALSE(fs::exists(Folder() / "system/sys01.zvk"));
  EXPECT_TRUE(fs::is_directory(Folder() / "cache"));
  EXPECT_TRUE(fs::is_directory(Folder() / "data"));
  EXPECT_EQ(progress, (std::vector<int>{10, 20, 30, 40, 45, 50, 55, 60, 67, 74, 78, 80, 90, 96, 99, 100}));
  EXPECT_TRUE(tips.empty());
  EXPECT_TRUE(world.dialogs.calls.empty());

  EXPECT_EQ(world.registry.ReadString("SOFTWARE\\wvnreg", "filename"), (Folder() / "TelvoReader.exe").string());
  EXPECT_EQ(world.registry.ReadString("SOFTWARE\\wvnreg", "gamever"), "1");
  EXPECT_EQ(PreviousInstallFolder(), destination);

  EXPECT_FALSE(fs::exists(world.Desktop() / "TelvoReader.desktop"));
  EXPECT_FALSE(fs::exists(world.Desktop() / scratch));
  // The locks that kept other programs off the folder went with the install.
  for (std::string_view lock : {installnames::ReaderLock, installnames::SetupLock})
    EXPECT_FALSE(fs::exists(InstanceLock::FolderLockFile(lock, Folder()))) << lock;
  std::string entry = ReadFileBytes(world.Desktop() / kReaderDesktopEntry);
  const std::string base = world.temp.path().string();
  EXPECT_NE(entry.find("\nExec=\"" + base + "/my \\\\\"100%%\\\\\" books/TelvoReader.exe\"\n"), std::string::npos)
      << entry;
  EXPECT_NE(entry.find("\nPath=" + Folder().string() + "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nComment=墨舟阅读器.lnk\n"), std::string::npos) << entry;

  TFolderPayload payload(world.Payload());
  TInstallRoad road(payload);
  EXPECT_TRUE(road.StartReader(destination));
  ASSERT_EQ(world.launcher.starts.size(), 1u);
  EXPECT_EQ(world.launcher.starts[0].Program, Folder() / "TelvoReader.exe");
  EXPECT_TRUE(world.launcher.starts[0].Arguments.empty());
  EXPECT_EQ(world.launcher.starts[0].Folder, fs::path(destination));
}

TEST_F(InstallRoadTest, TheReaderIsKeptOnlyWhenTheInstalledMainPackageIsCurrent) {
  struct Case {
    const char* what;
    std::optional<std::string> main;  // nothing: no main package
    bool reader;                      // a reader is installed
    bool kept;
  } cases[] = {
      {"version 77", PackageBytes(77), true, true},   {"version 80", PackageBytes(80), true, true},
      {"version 76", PackageBytes(76), true, false},  {"damaged package", PackageBytes(80).substr(9), true, false},
      {"no main package", std::nullopt, true, false}, {"no reader", PackageBytes(80), false, false},
  };
  for (const Case& c : cases) {
    fs::path folder = world.temp.path() / "installed";
    fs::remove_all(folder);
    if (c.main) world.temp.write("installed/system/MAIN", *c.main);
    if (c.reader) world.temp.write("installed/TelvoReader.exe", "old reader");
    world.temp.write("installed/" + std::string(installnames::MediaModule), "old module");
    world.temp.write("installed/system/open.zvk", "old open");
    world.temp.write("installed/system/TRYSHELL.SHL", "my shelves");
    world.dialogs.calls.clear();
    std::string destination = folder.string() + "/";

    EXPECT_EQ(Install(destination), TInstallResult::Completed) << c.what;
    if (c.kept) {
      EXPECT_EQ(ReadFileBytes(folder / "TelvoReader.exe"), "old reader") << c.what;
      EXPECT_EQ(ReadFileBytes(folder / "system/MAIN"), *c.main) << c.what;
    } else {
      EXPECT_EQ(ReadFileBytes(folder / "TelvoReader.exe"), PayloadBytes("TelvoReader.exe")) << c.what;
      EXPECT_EQ(ReadFileBytes(folder / "system/MAIN"), PayloadBytes("system\\MAIN")) << c.what;
    }
    // The modules go with the reader; a kept reader gets only those it
    // lacks.
    for (std::string_view module : installnames::ProgramModules)
      EXPECT_EQ(ReadFileBytes(folder / module),
                c.kept && module == installnames::MediaModule ? "old module" : PayloadBytes(module))
          << c.what << " " << module;
    EXPECT_EQ(ReadFileBytes(folder / "system/open.zvk"), PayloadBytes("system\\open.zvk")) << c.what;
    // A reader's own shelves are never replaced by the sample shelf file.
    EXPECT_EQ(ReadFileBytes(folder / "system/TRYSHELL.SHL"), "my shelves") << c.what;
    EXPECT_FALSE(fs::exists(folder / "system/tryShell.shl")) << c.what;
    EXPECT_TRUE(world.dialogs.calls.empty()) << c.what;
  }
}

TEST_F(InstallRoadTest, TheSampleBookGoesIntoTheBooksFolderBesideTheReadersOwnBooks) {
  answer = true;
  struct Case {
    const char* what;
    const char* books;  // the books folder already there, or none
    bool earlier;       // an earlier install, whose older sample book the folder holds
  } cases[] = {{"no books folder", nullptr, false},
               {"a books folder", "books", false},
               {"a folder in other letters", "Books", false},
               {"an earlier install's older sample book", "Books", true}};
  for (const Case& c : cases) {
    fs::remove_all(Folder());
    if (c.books) world.temp.write("my \"100%\" books/" + std::string(c.books) + "/mine.zvk", "the reader's book");
    if (c.earlier) {
      world.temp.write("my \"100%\" books/TelvoReader.exe", "an older reader");
      world.temp.write("my \"100%\" books/" + std::string(c.books) + "/gobook.zvk", "older sample book");
    }
    progress.clear();
    std::string destination = Folder().string();
    EXPECT_EQ(Install(destination), TInstallResult::Completed) << c.what;
    const fs::path books = Folder() / (c.books ? c.books : "books");
    EXPECT_EQ(ReadFileBytes(books / "gobook.zvk"), PayloadBytes("books\\gobook.zvk")) << c.what;
    EXPECT_EQ(ReadFileBytes(books / "gobook-note.tpl"), PayloadBytes("books\\gobook-note.tpl")) << c.what;
    if (c.books) {
      EXPECT_EQ(ReadFileBytes(books / "mine.zvk"), "the reader's book") << c.what;
    }
    std::size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) folders += entry.is_directory();
    EXPECT_EQ(questions.size(), c.books && !c.earlier ? 1u : 0u) << c.what;
    questions.clear();
    EXPECT_EQ(folders, 4u) << c.what << ": system, cache, data and one books folder";
    EXPECT_EQ(progress, (std::vector<int>{10, 20, 30, 40, 45, 50, 55, 60, 67, 74, 78, 80, 90, 96, 99, 100})) << c.what;
  }
}

TEST_F(InstallRoadTest, ALinkPlantedInPlaceOfAFolderItWritesIsReplacedNotWrittenThrough) {
  for (const char* planted : {"books", "system", "Books", "SYSTEM"}) {
    fs::remove_all(Folder());
    fs::remove_all(world.temp.path() / "outside");
    world.temp.write("outside/gobook.zvk", "outside");
    world.temp.write("outside/MAIN", "outside");
    world.temp.write("my \"100%\" books/TelvoReader.exe", "the installed reader");
    fs::create_directory_symlink(world.temp.path() / "outside", Folder() / planted);
    std::string destination = Folder().string();
    EXPECT_EQ(Install(destination), TInstallResult::Completed) << planted;
    std::set<std::string> outside;
    for (const auto& entry : fs::directory_iterator(world.temp.path() / "outside"))
      outside.insert(entry.path().filename().string());
    EXPECT_EQ(outside, (std::set<std::string>{"MAIN", "gobook.zvk"})) << planted;
    EXPECT_EQ(ReadFileBytes(world.temp.path() / "outside/gobook.zvk"), "outside") << planted;
    EXPECT_EQ(ReadFileBytes(world.temp.path() / "outside/MAIN"), "outside") << planted;
    EXPECT_FALSE(fs::is_symlink(Folder() / planted)) << planted;
    ExpectEveryItemWritten(Folder());
  }
}

// Only our writers' scratch files go, and only those of writers that have
// ended: the backups a person keeps beside the files go never, nor does the
// scratch file of another installer or reader still at work.
TEST_F(InstallRoadTest, ScratchFilesOfAKilledInstallAreRemovedByTheNext) {
  const std::string leftovers[] = {
      EndedWritersScratch("TelvoReader.exe"),           EndedWritersScratch("telvoreader.EXE", "zzzzzz"),
      EndedWritersScratch("uninstall.exe", "000000"),   "system/" + EndedWritersScratch("MAIN", "q1W2e3"),
      "system/" + EndedWritersScratch("EXT_UNI01.dat"), "books/" + EndedWritersScratch("gobook.zvk", "x9y8z7")};
  const std::string atWork = "system/" + ScratchName(ReplacingScratchStem("tryShell.shl"), ::getpid(), "Ab12Cd");
  const std::string kept[] = {
      "TelvoReader.exe.bak",     "TelvoReader.exe.old001",    "TelvoReader.exe.Ab12Cd", "system/tryShell.shl.backup",
      "books/gobook.zvk.backup", "data/indexFile.idx.backup", "data/notes.lst.Ab12Cd",  atWork};
  world.temp.write("my \"100%\" books/TelvoReader.exe", "a killed install's reader");
  for (const std::string& file : leftovers) world.temp.write("my \"100%\" books/" + file, "scratch");
  for (const std::string& file : kept) world.temp.write("my \"100%\" books/" + file, "kept");
  world.temp.write("config/registry.ini.backup", "kept");
  std::string destination = Folder().string();
  EXPECT_EQ(Install(destination), TInstallResult::Completed);
  for (const std::string& file : leftovers) EXPECT_FALSE(fs::exists(Folder() / file)) << file;
  for (const std::string& file : kept) EXPECT_EQ(ReadFileBytes(Folder() / file), "kept") << file;
  EXPECT_EQ(ReadFileBytes(world.temp.path() / "config/registry.ini.backup"), "kept");
}

TEST_F(InstallRoadTest, PagesMayWriteNoneOfTheReadersFilesItInstalls) {
  std::string destination = Folder().string();
  ASSERT_EQ(Install(destination), TInstallResult::Completed);
  paths::ScopedExeDir installed(Folder());
  for (std::string_view item : TInstallRoad::PayloadItems())
    EXPECT_EQ(paths::IsReadersOwn(ItemPath(Folder(), item)), !item.starts_with("books\\")) << item;
}

TEST_F(InstallRoadTest, ARunningDownloadCentreIsAskedToCloseBeforeItsProgramIsReplaced) {
  std::vector<std::string> seen;
  std::vector<std::int32_t> senders;
  std::int32_t centre =
      world.windows->Register(installnames::DownloadCentreTitle, [&](std::int32_t sender, const std::string& text) {
        senders.push_back(sender);
        seen.push_back(text + (fs::exists(Folder() / "TelvoDlCenter.exe") ? " after" : " before") +
                       (progress.empty() ? "" : " at " + std::to_string(progress.back())));
        world.windows->Unregister(centre);
      });
  std::string destination = Folder().string();
  EXPECT_EQ(Install(destination), TInstallResult::Completed);
  EXPECT_EQ(seen, std::vector<std::string>{"CLOSESELF before at 100"});
  EXPECT_EQ(senders, std::vector<std::int32_t>{12});
  EXPECT_EQ(world.clock.NowMs(), 3000);
  EXPECT_EQ(ReadFileBytes(Folder() / "TelvoDlCenter.exe"), PayloadBytes("TelvoDlCenter.exe"));
}

TEST_F(InstallRoadTest, WaitsForTheDownloadCentreAreBounded) {
  struct Case {
    const char* what;
    bool running;
    std::size_t requests;
  } cases[] = {{"no centre", false, 0}, {"a centre that never closes", true, 20}};
  for (const Case& c : cases) {
    std::optional<RecordingWindow> centre;
    if (c.running) centre.emplace(*world.windows, installnames::DownloadCentreTitle);
    const std::int64_t start = world.clock.NowMs();
    std::string destination = Folder().string();
    EXPECT_EQ(Install(destination), TInstallResult::Completed) << c.what;
    EXPECT_EQ(centre ? centre->texts.size() : 0u, c.requests) << c.what;
    EXPECT_EQ(world.clock.NowMs() - start, static_cast<std::int64_t>(c.requests) * 3000) << c.what;
    EXPECT_TRUE(tips.empty()) << c.what;
    ExpectEveryItemWritten(Folder());
  }
}

TEST_F(InstallRoadTest, ProtectedAndRelativeDestinationsAreRefusedBeforeAnythingIsWritten) {
  const std::string home = world.Home().string();
  struct Case {
    std::string destination;
    TInstallResult result;
    const char* tip;
  } cases[] = {
      {"/usr", TInstallResult::FolderRefused, "lujin"},
      {"/usr/", TInstallResult::FolderRefused, "lujin"},
      {"//usr/local/.", TInstallResult::FolderRefused, "lujin"},
      {home, TInstallResult::FolderRefused, "lujin"},
      {home + "/", TInstallResult::FolderRefused, "lujin"},
      {home + "/x/..", TInstallResult::FolderRefused, "lujin"},
      // The home folder that the password database gives, where HOME names
      // another.
      {PasswordDatabaseHome().string(), TInstallResult::FolderRefused, "lujin"},
      {"books/reader", TInstallResult::NoRoot, "panfu"},
      {"  ", TInstallResult::NoRoot, "panfu"},
  };
  for (const Case& c : cases) {
    tips.clear();
    std::string destination = c.destination;
    EXPECT_EQ(Install(destination), c.result) << c.destination;
    EXPECT_EQ(tips, std::vector<std::string>{c.tip}) << c.destination;
    EXPECT_EQ(destination, c.destination);
  }
  EXPECT_TRUE(progress.empty());
  EXPECT_FALSE(fs::exists(world.registry.File()));
  EXPECT_TRUE(fs::is_empty(world.Home()));
  EXPECT_TRUE(fs::is_empty(world.Desktop()));
}

// The system's texts are GBK: a folder whose name holds characters that GBK
// cannot hold, or a "\\", which the system takes for a separator, could not
// be named by the installed reader.
TEST_F(InstallRoadTest, AFolderTheSystemCannotNameIsRefusedBeforeAnythingIsMade) {
  for (const char* name : {"Groß", "François", "björn", "한글", "\xF0\x9F\x98\x80", "back\\slash"}) {
    tips.clear();
    const std::string folder = (world.temp.path() / name / "Lumeka").string();
    std::string destination = folder;
    EXPECT_EQ(Install(destination), TInstallResult::FolderRefused) << name;
    EXPECT_EQ(tips, std::vector<std::string>{std::string(setuptexts::FolderNameUnusable)}) << name;
    EXPECT_EQ(destination, folder);
    EXPECT_FALSE(fs::exists(world.temp.path() / name)) << name;
  }
  EXPECT_FALSE(fs::exists(world.registry.File()));
}

// Another installer or uninstaller at work on the folder, or a reader
// started from it: nothing is written, and the message names which.
TEST_F(InstallRoadTest, NothingIsWrittenWhileAnotherProgramHoldsTheFolder) {
  struct Case {
    std::string_view lock;
    TInstallResult result;
    std::string_view tip;
  } cases[] = {
      {installnames::SetupLock, TInstallResult::SetupAtWork, setuptexts::SetupAtWork},
      {installnames::ReaderLock, TInstallResult::ReaderRunning, setuptexts::CloseReaderBeforeInstall},
  };
  fs::create_directories(Folder());
  for (const Case& c : cases) {
    tips.clear();
    InstanceLock held = InstanceLock::ForFolder(c.lock, Folder());
    ASSERT_TRUE(held.Owned());
    std::string destination = Folder().string();
    EXPECT_EQ(Install(destination), c.result) << c.lock;
    EXPECT_EQ(tips, std::vector<std::string>{std::string(c.tip)}) << c.lock;
    EXPECT_EQ(Tree(Folder()), std::set<std::string>{InstanceLock::FolderLockFile(c.lock, Folder()).filename().string()})
        << c.lock;
  }
  EXPECT_FALSE(fs::exists(world.registry.File()));
}

// Every place outside the install folder that the road writes is checked
// before anything is written: the home folder, the install record (a
// folder or a pipe in its place would fail the install at its end, or keep
// it waiting; a file where a folder above it goes stands in for a
// read-only place, which no user, root included, can write) and the
// desktop entry.
TEST_F(InstallRoadTest, APlaceThatCannotBeWrittenStopsTheInstallBeforeItBegins) {
  const fs::path pipe = world.temp.path() / "registry.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directories(world.temp.path() / "registry.folder");
  const fs::path file = world.temp.write("a file", "");
  world.temp.write("Desktop/墨舟阅读器.desktop/inside", "");
  struct Case {
    const char* what;
    fs::path record, desktop, home;
    std::string_view tip;
  } cases[] = {
      {"a pipe as the record", pipe, world.Desktop(), world.Home(), setuptexts::RecordUnusable},
      {"a folder as the record", world.temp.path() / "registry.folder", world.Desktop(), world.Home(),
       setuptexts::RecordUnusable},
      {"a record below a file", file / "goreader/registry.ini", world.Desktop(), world.Home(),
       setuptexts::RecordUnusable},
      {"a desktop below a file", world.registry.File(), file / "Desktop", world.Home(), setuptexts::DesktopUnwritable},
      {"a folder as the desktop entry", world.registry.File(), world.Desktop(), world.Home(),
       setuptexts::DesktopUnwritable},
      {"no home folder", world.registry.File(), world.Desktop() / "elsewhere", world.temp.path() / "no such home",
       setuptexts::NoHomeFolder},
  };
  for (const Case& c : cases) {
    tips.clear();
    RegistryStore record(c.record);
    ScopedService<RegistryStore> recordGuard(record);
    FixedShellFolders folders{c.desktop, world.Programs()};
    ScopedService<ShellFolders> foldersGuard(folders);
    ScopedEnv home("HOME", c.home.string());
    std::string destination = Folder().string();
    EXPECT_EQ(Install(destination), TInstallResult::Failed) << c.what;
    EXPECT_EQ(tips, std::vector<std::string>{std::string(c.tip)}) << c.what;
    // The folder made for the install goes again with the refusal.
    EXPECT_FALSE(fs::exists(Folder())) << c.what;
  }
  EXPECT_TRUE(progress.empty());
  EXPECT_FALSE(fs::exists(world.registry.File()));
  EXPECT_EQ(Tree(world.Desktop()), (std::set<std::string>{"墨舟阅读器.desktop", "墨舟阅读器.desktop/inside"}));
}

// A folder that the person already uses, that holds no installation: the
// headless installer refuses it with the reason, the wizard asks; answered
// no, nothing is written; answered yes, what stood there is listed before
// anything is written, and a later install keeps that list. A folder that
// holds no more than the locks of the programs working on it is empty.
TEST_F(InstallRoadTest, AFolderInUseIsInstalledIntoOnlyWhenTheQuestionIsAnsweredYes) {
  world.temp.write("my \"100%\" books/thesis.txt", "mine");
  world.temp.write("my \"100%\" books/data/notes.cfg", "mine");
  world.temp.write("my \"100%\" books/system/photo.jpg", "mine");
  const std::set<std::string> before = Tree(Folder());
  for (std::optional<bool> given : {std::optional<bool>(), std::optional<bool>(false)}) {
    answer = given;
    tips.clear();
    std::string destination = Folder().string();
    EXPECT_EQ(Install(destination), TInstallResult::FolderRefused);
    EXPECT_EQ(tips,
              given ? std::vector<std::string>{} : std::vector<std::string>{std::string(setuptexts::FolderInUse)});
    EXPECT_EQ(Tree(Folder()), before);
  }
  EXPECT_EQ(questions, std::vector<std::string>{std::string(setuptexts::FolderInUse)});
  EXPECT_FALSE(fs::exists(world.registry.File()));

  answer = true;
  std::string destination = Folder().string();
  EXPECT_EQ(Install(destination), TInstallResult::Completed);
  // The folder itself, ".", stood before too.
  const std::set<std::string> listed{".", "data", "data/notes.cfg", "system", "system/photo.jpg"};
  EXPECT_EQ(TKeptEntries::Load(Folder()).value().Entries(), listed);
  ExpectEveryItemWritten(Folder());
  questions.clear();
  EXPECT_EQ(Install(destination), TInstallResult::Completed);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(TKeptEntries::Load(Folder()).value().Entries(), listed);

  // Only the locks of a killed program: the folder counts as empty.
  const fs::path locked = world.temp.path() / "locked";
  for (std::string_view lock : {installnames::ReaderLock, installnames::SetupLock})
    world.temp.write("locked/" + InstanceLock::FolderLockFile(lock, locked).filename().string(), "");
  answer.reset();
  destination = locked.string();
  EXPECT_EQ(Install(destination), TInstallResult::Completed);
  EXPECT_EQ(TKeptEntries::Load(locked).value().Entries(), std::set<std::string>{"."});
}

// The reader empties its cache folder whenever it closes: in a folder in
// use, a file or link of the person's directly in cache, or a link in
// place of cache, which would lead that emptying to a folder elsewhere,
// would be lost. The folder is refused, naming it, before anything is
// asked or written; what cache holds in folders of its own stays, and the
// install goes on.
TEST_F(InstallRoadTest, AFolderInUseWhoseCacheTheReaderWouldEmptyIsRefused) {
  answer = true;
  struct Case {
    const char* what;
    const char* link;  // a link of the person's, in the folder, to "outside"
    const char* file;  // a file of the person's in the folder
    const char* named;
  } cases[] = {
      {"a link in place of cache", "cache", "", "cache"},
      {"a link in place of cache, in other letters", "Cache", "", "Cache"},
      {"a file in cache", "", "cache/thesis.txt", "cache/thesis.txt"},
      {"a link in cache", "cache/notes", "", "cache/notes"},
  };
  world.temp.write("outside/thesis.txt", "the person's thesis");
  for (const Case& c : cases) {
    fs::remove_all(Folder());
    world.temp.write("my \"100%\" books/mine.txt", "mine");
    if (*c.file) world.temp.write("my \"100%\" books/" + std::string(c.file), "mine");
    if (*c.link) {
      fs::create_directories((Folder() / c.link).parent_path());
      fs::create_directory_symlink(world.temp.path() / "outside", Folder() / c.link);
    }
    const std::set<std::string> before = Tree(Folder());
    tips.clear();
    questions.clear();
    std::string destination = Folder().string();
    EXPECT_EQ(Install(destination), TInstallResult::FolderRefused) << c.what;
    EXPECT_EQ(tips, std::vector<std::string>{std::string(setuptexts::CacheInUse) + "\n" + c.named}) << c.what;
    EXPECT_TRUE(questions.empty()) << c.what;
    EXPECT_EQ(Tree(Folder()), before) << c.what;
  }
  EXPECT_EQ(ReadFileBytes(world.temp.path() / "outside/thesis.txt"), "the person's thesis");
  EXPECT_FALSE(fs::exists(world.registry.File()));

  fs::remove_all(Folder());
  world.temp.write("my \"100%\" books/cache/mine/thesis.txt", "mine");
  std::string destination = Folder().string();
  EXPECT_EQ(Install(destination), TInstallResult::Completed);
  EXPECT_EQ(ReadFileBytes(Folder() / "cache/mine/thesis.txt"), "mine");
}

// Something other than a file where a lock file goes: nothing is written,
// and the message says why.
TEST_F(InstallRoadTest, ALockThatCannotBeUsedStopsTheInstall) {
  for (std::string_view lock : {installnames::ReaderLock, installnames::SetupLock}) {
    fs::remove_all(Folder());
    fs::create_directories(InstanceLock::FolderLockFile(lock, Folder()));
    const std::set<std::string> before = Tree(Folder());
    tips.clear();
    std::string destination = Folder().string();
    EXPECT_EQ(Install(destination), TInstallResult::LockUnusable) << lock;
    ASSERT_EQ(tips.size(), 1u) << lock;
    EXPECT_TRUE(tips[0].starts_with(std::string(setuptexts::LockUnusable) + "\n")) << tips[0];
    EXPECT_NE(tips[0].find(std::string(lock) + ".lock"), std::string::npos) << tips[0];
    EXPECT_EQ(Tree(Folder()), before) << lock;
  }
  EXPECT_FALSE(fs::exists(world.registry.File()));
}

// A write that fails in a new install of a folder takes back what the
// install wrote: the folder is as it was before, with what the person had
// there, or gone with the levels above it when the install made it.
TEST_F(InstallRoadTest, AFailedFirstInstallShowsThePromptAndTakesBackWhatItWrote) {
  fs::remove(world.Payload() / "system/help.zvk");
  const fs::path root = world.temp.path() / "root";
  const struct {
    const char* what;
    std::vector<const char*> persons;  // the person's files there before, "" for the folder alone
  } cases[] = {
      {"a folder the install makes", {}},
      {"an empty folder", {""}},
      {"a folder in use", {"thesis.txt", "data/notes.cfg", "system/photo.jpg", "cache/mine/keep.tmp", "books/a.zvk"}},
  };
  answer = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(root);
    const fs::path folder = root / "up/Lumeka";
    for (const char* file : c.persons) {
      fs::create_directories(folder);
      if (*file) world.temp.write("root/up/Lumeka/" + std::string(file), file);
    }
    const std::set<std::string> before = Tree(root);
    tips.clear();
    progress.clear();
    std::string destination = folder.string();
    EXPECT_EQ(Install(destination), TInstallResult::Failed);
    EXPECT_EQ(tips, std::vector<std::string>{"guanbi"});
    EXPECT_EQ(progress, (std::vector<int>{10, 20, 30, 40, 45}));
    EXPECT_EQ(Tree(root), before);
    EXPECT_FALSE(fs::exists(world.registry.File()));
    EXPECT_TRUE(fs::is_empty(world.Desktop()));
    fs::remove_all(root);
  }
}

// The desktop entry under the older name goes only where it starts the
// reader of the folder installed into: one of another installation, and a
// person's file of that name, stay.
TEST_F(InstallRoadTest, TheOlderDesktopEntryOfAnotherFolderOrAPersonStays) {
  for (const std::string& kept : {OldEntry("/elsewhere/TelvoReader.exe"), std::string("my own notes")}) {
    WriteFileBytes(world.Desktop() / "TelvoReader.desktop", kept);
    std::string destination = Folder().string();
    EXPECT_EQ(Install(destination), TInstallResult::Completed);
    EXPECT_EQ(ReadFileBytes(world.Desktop() / "TelvoReader.desktop"), kept);
    EXPECT_TRUE(fs::is_regular_file(world.Desktop() / kReaderDesktopEntry));
  }
}

// A first install whose record or desktop entry cannot be written once
// all its files are (the disk filled up, a folder in the entry's place) is
// taken back whole; the record and the desktop entry of another
// installation stay as they were.
TEST_F(InstallRoadTest, AFirstInstallThatCannotRecordItselfTakesBackWhatItWrote) {
  const fs::path root = world.temp.path() / "root";
  WriteFileBytes(world.Desktop() / "TelvoReader.desktop", "old shortcut");
  world.registry.WriteString("SOFTWARE\\wvnreg", "filename", "/elsewhere/TelvoReader.exe");
  world.registry.WriteString("SOFTWARE\\wvnreg", "gamever", "1");
  const std::string record = ReadFileBytes(world.registry.File());
  std::optional<FullDisk> full;
  const struct {
    const char* what;
    std::function<void()> fail;
  } cases[] = {
      {"the record", [&] { full.emplace(record.size()); }},
      {"the desktop entry", [&] { fs::create_directory(world.Desktop() / kReaderDesktopEntry); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(root);
    const std::set<std::string> before = Tree(root);
    tips.clear();
    atProgress = [&](int position) {
      if (position == 100) c.fail();
    };
    std::string destination = (root / "up/Lumeka").string();
    EXPECT_EQ(Install(destination), TInstallResult::Failed);
    full.reset();
    EXPECT_EQ(tips, std::vector<std::string>{"guanbi"});
    EXPECT_EQ(Tree(root), before);
    EXPECT_EQ(ReadFileBytes(world.registry.File()), record);
    EXPECT_FALSE(fs::is_regular_file(world.Desktop() / kReaderDesktopEntry));
    EXPECT_EQ(ReadFileBytes(world.Desktop() / "TelvoReader.desktop"), "old shortcut");
    fs::remove_all(root);
    fs::remove_all(world.Desktop() / kReaderDesktopEntry);
  }
}

// Over an installation, what a failed write replaced is gone: what was
// written stays, for the next install to complete.
TEST_F(InstallRoadTest, AFailedWriteOverAnInstallationShowsThePromptAndKeepsWhatWasWritten) {
  std::string destination = Folder().string();
  ASSERT_EQ(Install(destination), TInstallResult::Completed);
  WriteFileBytes(Folder() / "system/sys02.dat", "old");
  fs::remove(world.Payload() / "system/help.zvk");
  progress.clear();
  EXPECT_EQ(Install(destination), TInstallResult::Failed);
  EXPECT_EQ(tips, std::vector<std::string>{"guanbi"});
  EXPECT_EQ(progress, (std::vector<int>{10, 20, 30, 40, 45}));
  EXPECT_EQ(ReadFileBytes(Folder() / "system/sys02.dat"), PayloadBytes("system\\sys02.dat"));
  EXPECT_EQ(ReadFileBytes(Folder() / "system/help.zvk"), PayloadBytes("system\\help.zvk"));
}

TEST_F(InstallRoadTest, ThePayloadCanComeFromAPackage) {
  TMemoryStream bytes;
  TPackageWriter writer(bytes);
  for (std::string_view item : TInstallRoad::PayloadItems()) writer.AddMember(item, PayloadBytes(item));
  writer.Finish(9);
  WriteFileBytes(world.temp.path() / "payload.zvk", bytes.Bytes());
  TPackagePayload payload(paths::SystemPath(world.temp.path() / "payload.zvk"));
  std::string destination = Folder().string();
  EXPECT_EQ(Install(destination, payload), TInstallResult::Completed);
  ExpectEveryItemWritten(Folder());
}

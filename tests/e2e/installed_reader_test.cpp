// The three programs over the sample book, as a person meets them: the
// built installer, run as a process, installs into a scratch folder; the
// reader, made in this process over that folder as its own, opens the
// sample book from the installed bookshelf and shows its first page; the
// uninstaller that the reader unpacked, run as a process, removes the
// installation again, sample book included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "base/installnames.h"
#include "base/streams.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakelauncher.h"
#include "platform/fakes/fakeshellfolders.h"
#include "platform/windowdirectory.h"
#include "reader_driving.h"
#include "shell/form1.h"
#include "shell/readerservices.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kContents = "\xCE\xA7\xC6\xE5\xC8\xEB\xC3\xC5";     // 围棋入门
const std::string kGoShelf = "\xCE\xA7\xC6\xE5\xCA\xE9\xBC\xAE";      // 围棋书籍
const std::string kShelfButton = "\xCE\xD2\xB5\xC4\xCA\xE9\xBC\xDC";  // 我的书架

// A scratch home for the programs run as processes: its own desktop, menu,
// registry and runtime folders, and no install folder from outside.
struct ScratchHome {
  ScratchHome() {
    for (const char* folder : {"home/Desktop", "share/applications", "config", "run"})
      fs::create_directories(temp.path() / folder);
    ::chmod((temp.path() / "run").c_str(), 0700);
  }
  std::vector<std::pair<std::string, std::string>> Environment() const {
    return {{"HOME", (temp.path() / "home").string()},
            {"XDG_CONFIG_HOME", (temp.path() / "config").string()},
            {"XDG_DATA_HOME", (temp.path() / "share").string()},
            {"XDG_RUNTIME_DIR", (temp.path() / "run").string()},
            {"GOREADER_REGISTRY", (temp.path() / "registry.ini").string()},
            {"GOREADER_EXEDIR", ""},
            {"QT_QPA_PLATFORM", "offscreen"}};
  }
  fs::path Desktop() const { return temp.path() / "home/Desktop"; }
  fs::path Programs() const { return temp.path() / "share/applications"; }

  TempFolder temp;
};

}  // namespace

TEST(InstalledReader, InstallsReadsTheSampleBookFromTheShelfAndUninstalls) {
  ScratchHome scratch;
  const fs::path folder = scratch.temp.path() / "Lumeka books";

  ProgramRun installed =
      RunProgram(GOREADER_INSTALLER, {"--headless", folder.string()}, scratch.temp.path(), "", scratch.Environment());
  ASSERT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(ReadFileBytes(folder / "books/gobook.zvk"), ReadFileBytes(GOREADER_SAMPLE_BOOK_PACKAGE));
  EXPECT_EQ(ReadFileBytes(folder / "books/gobook-note.tpl"), ReadFileBytes(GOREADER_NOTE_TEMPLATE));

  {
    // The reader on the installed folder, started without a book: the
    // start page's button opens the bookshelf, whose shelf opens the book.
    paths::ScopedExeDir installedReader(folder);
    RecordingDialogs dialogs;
    ScopedService<DialogService> dialogsGuard{dialogs};
    FixedShellFolders shellFolders{scratch.Desktop(), scratch.Programs()};
    ScopedService<ShellFolders> shellFoldersGuard{shellFolders};
    ReaderServices services;
    RecordingLauncher launcher;
    ScopedService<Launcher> launcherGuard{launcher};
    std::unique_ptr<WindowDirectory> windows = OpenWindowDirectory(scratch.temp.path() / "windows");
    ScopedService<WindowDirectory> windowsGuard{*windows};
    ScopedTerminateAction end{[] {}};

    TForm1 reader({});
    ASSERT_FALSE(reader.AbortStart);
    ASSERT_TRUE(ShowWideReader(reader));
    TDOCViewer& viewer = *reader.MainViewer;
    ClickSceneButton(viewer, kShelfButton);
    ASSERT_TRUE(RunUntil([&] { return SceneBookshelf(viewer) != nullptr; }));
    TBookContainer& shelf = *SceneBookshelf(viewer);
    ClickShelf(viewer, shelf, kGoShelf);
    OpenShelvedBook(viewer, shelf, kContents);
    ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, kContents); }));
    EXPECT_GT(InkedPixels(reader, {0, 0, reader.Panel2.Width() - 20, reader.Panel2.Height()}), 20000);
    EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
    EXPECT_TRUE(reader.Close());
  }

  // The reader unpacked the uninstaller on its first start and made the
  // menu entries that remove it.
  ASSERT_TRUE(fs::exists(folder / installnames::UninstallProgram));
  ProgramRun removed =
      RunProgram(folder / installnames::UninstallProgram, {"--yes"}, scratch.temp.path(), "", scratch.Environment());
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
  EXPECT_TRUE(fs::is_empty(scratch.Desktop()));
  EXPECT_TRUE(fs::is_empty(scratch.Programs()));
}

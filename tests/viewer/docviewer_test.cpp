// The view's life: its Ogg player only with all sound libraries, the
// request queue that never stalls, and what freeing the view leaves behind.
#include <gtest/gtest.h>

#include "net/goserver/globalrefrence.h"
#include "net/goserver/treatemessage.h"
#include "sound/sound_player.h"
#include "sound/soundlibraries.h"
#include "viewer_harness.h"

// With missing at -1 every library file is written; with 0 to 3 that one file is left out, and a
// viewer built after each setup must have a player only in the -1 case.
TEST_F(ViewerTest, TheOggPlayerNeedsAllFourSoundLibraries) {
  for (int missing = -1; missing < 4; ++missing) {
    TempInstall folder;
    for (int i = 0; i < 4; ++i)
      if (i != missing) folder.write(std::string("system/") + kSoundLibraryFiles[i], "");
    TestViewer made;
    EXPECT_EQ(made.Media().Player() != nullptr, missing == -1) << missing;
  }
}

TEST_F(ViewerTest, FreeingTheViewEmptiesTheHoldersClient) {
  TGlobalRefrence holder;
  holder.CurrentClient = &viewer->MadeGameServer();
  // Destroying the view must clear the holder's client pointer, so the holder keeps no pointer to
  // the freed game server.
  viewer.reset();
  EXPECT_EQ(holder.CurrentClient.Get(), nullptr);
}

TEST_F(ViewerTest, ARequestBehindAStoppedTimerStillRuns) {
  viewer->Requests().Set("FRAME <FRAMESET>");
  viewer->Requests().Stop();
  viewer->OpenURL("http://h/p.prj", PathOrigin::Page);
  viewer->PostRequest("PAINT");
  // Posting behind a stopped timer must start it again, or the FRAME request would wait for ever.
  EXPECT_TRUE(viewer->Requests().Ticking());
  // Each 5 ms tick works off one request here: FRAME goes to the host, then SERVEROPEN and then
  // PAINT become pending, and once nothing is left the timer stops.
  clock.Advance(5);
  EXPECT_EQ(host, std::vector<std::string>{"FRAME <FRAMESET>"});
  EXPECT_EQ(viewer->Requests().Pending(), "SERVEROPEN h/p.prj");
  clock.Advance(5);
  EXPECT_EQ(viewer->Requests().Pending(), "PAINT");
  clock.Advance(5);
  EXPECT_TRUE(viewer->Requests().Pending().empty());
  EXPECT_FALSE(viewer->Requests().Ticking());
}

TEST_F(ViewerTest, ScriptsReadTheViewsValuesAndTheirBooksLabel) {
  // Before any book is opened, a label value reads as 0.
  EXPECT_EQ(Var("GETVALUEFROMLABEL_B"), "0");
  WriteBook(install.path() / "data/vr.zvk", {{"index.txt", "page"}}, 3, "VR:A:3;:B:4;:C:5");
  WriteBook(install.path() / "data/ix.zvk", {{"index.txt", "page"}}, 3, "IX:T:abc;");
  struct Case {
    const char* book;
    const char* name;
    // VR labels give numbers and IX labels quoted text; an unknown name gives 0 or an empty quoted
    // string, and names match in either case.
    const char* value;
  } cases[] = {
      {"data\\vr.zvk", "GETVALUEFROMLABEL_B", "4"},
      {"data\\vr.zvk", "getvaluefromlabel_a", "3"},
      {"data\\vr.zvk", "GETVALUEFROMLABEL_C", ""},
      {"data\\vr.zvk", "GETVALUEFROMLABEL_Z", "0"},
      {"data\\ix.zvk", "GETVALUEFROMLABEL_T", "\"abc\""},
      {"data\\ix.zvk", "GETVALUEFROMLABEL_Z", "\"\""},
      {"data\\ix.zvk", "ARCHIVENAME", "ix.zvk"},
      {"data\\ix.zvk", "GETVERSION", "77"},
      {"data\\ix.zvk", "WIDTH", "300"},
  };
  for (const Case& c : cases) {
    viewer->OpenBookFile(Path(c.book));
    EXPECT_EQ(Var(c.name), c.value) << c.book << " " << c.name;
  }
}

TEST_F(ViewerTest, AScriptSavingToANameWritesIntoTheDataFolderOnly) {
  // A link planted in the folder, pointing outside at a file not there yet.
  std::filesystem::create_symlink(install.path() / "linked.txt", install.path() / "data" / "linked.txt");
  // The record store's files are the store's to write.
  install.write("data/indexFile.idx", "index");
  using namespace std::string_literals;
  // These names try a parent folder, an absolute path, a planted link, the store's index in other
  // case, blocked extensions and a name with a trailing NUL; only saved.txt may produce a file.
  for (const std::string& name : {"saved.txt"s, "..\\escaped.txt"s, "/tmp/escaped.txt"s, "linked.txt"s,
                                  "INDEXFILE.IDX"s, "3.wvn"s, "run.exe"s, "4.wvn\0"s}) {
    auto stream = std::make_unique<TMemoryStream>("DATA");
    viewer->LoadScriptStream(name, stream, TDOCViewer::kStoreStream);
  }
  EXPECT_EQ(ReadFileBytes(install.path() / "data/saved.txt"), "DATA");
  EXPECT_FALSE(std::filesystem::exists(install.path() / "escaped.txt"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/escaped.txt"));
  EXPECT_FALSE(std::filesystem::exists(install.path() / "linked.txt"));
  // The store's index keeps its contents, so INDEXFILE.IDX did not overwrite indexFile.idx.
  EXPECT_EQ(ReadFileBytes(install.path() / "data/indexFile.idx"), "index");
  EXPECT_FALSE(std::filesystem::exists(install.path() / "data/3.wvn"));
  EXPECT_FALSE(std::filesystem::exists(install.path() / "data/4.wvn"));
  EXPECT_FALSE(std::filesystem::exists(install.path() / "data/run.exe"));
}

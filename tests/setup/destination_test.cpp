#include "setup/destination.h"

#include <gtest/gtest.h>

#include "base/streams.h"
#include "setup/keptentries.h"
#include "setup/setup_world.h"
#include "setup/setuptexts.h"
#include "support/ended_writers.h"

TEST(Destination, TextIsTrimmedAndNormalisedAndTheRootGainsAFolder) {
  struct Case {
    const char* text;
    const char* normal;
  } cases[] = {
      {"/", "/Lumeka"},
      {"//", "/Lumeka"},
      {" /. ", "/Lumeka"},
      {"/a/../", "/Lumeka"},
      {"/opt/Lumeka", "/opt/Lumeka"},
      {"/opt//x/./y/", "/opt/x/y"},
      {"/a b/c%\"d\" ", "/a b/c%\"d\""},
      {"relative", ""},
      {"", ""},
      {"~/x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalDestination(c.text), c.normal) << c.text;
}

// The levels made for a destination are listed and go again, those that
// stood apart, unless they are kept: a refused destination leaves nothing
// that a later install would take for a folder the person had. A kept
// destination carries its list from its making, naming the levels above
// it that were made; no scratch folder is left.
TEST(Destination, MissingLevelsAreMadeAndGoAgainUnlessKept) {
  TempFolder temp;
  temp.write("a/mine.txt", "");
  const std::string folder = (temp.path() / "a/b c/d").string();
  for (bool keep : {false, true}) {
    TMadeFolders made;
    std::string destination = folder;
    EXPECT_EQ(CompleteDestination(destination, made), TDestinationCheck::Ready);
    EXPECT_EQ(destination, folder + "/");
    EXPECT_TRUE(fs::is_directory(folder));
    if (keep) made.Keep();
  }
  EXPECT_EQ(Tree(temp.path()),
            (std::set<std::string>{"a", "a/mine.txt", "a/b c", "a/b c/d", "a/b c/d/LumekaSetup.kept"}));
  const TKeptEntries list = TKeptEntries::Load(folder).value();
  EXPECT_FALSE(list.KeepsFolder());
  EXPECT_TRUE(list.Entries().empty());
  EXPECT_EQ(list.MadeLevelsAbove(), std::vector<fs::path>{fs::canonical(temp.path()) / "a/b c"});
  {
    TMadeFolders made;
    std::string destination = folder;
    EXPECT_EQ(CompleteDestination(destination, made), TDestinationCheck::Ready);
  }
  EXPECT_TRUE(fs::exists(KeptListFile(folder)));

  // Made but not kept: levels that hold something besides each other and
  // the list stay.
  {
    TMadeFolders made;
    std::string destination = (temp.path() / "e/f").string();
    EXPECT_EQ(CompleteDestination(destination, made), TDestinationCheck::Ready);
    temp.write("e/theirs.txt", "");
  }
  EXPECT_TRUE(fs::exists(temp.path() / "e/f/LumekaSetup.kept"));

  WriteFileBytes(temp.path() / "file", "");
  std::string blocked = (temp.path() / "file/x").string();
  TMadeFolders made;
  EXPECT_EQ(CompleteDestination(blocked, made), TDestinationCheck::NotMade);
  EXPECT_EQ(blocked, (temp.path() / "file/x").string());
}

// A making killed before the levels were in place left its scratch folder,
// with the levels and the list in it: the next making there sweeps it, and
// leaves the scratch folder of one still at work.
TEST(Destination, ScratchFoldersOfKilledMakingsAreSwept) {
  TempFolder temp;
  const std::string killed = ScratchName(".goreader-folder-", EndedProcessId(), "Ab12Cd");
  const std::string working = ScratchName(".goreader-folder-", ::getpid(), "Zz99zz");
  temp.write(killed + "/a/b/LumekaSetup.kept", "");
  fs::create_directory(temp.path() / working);
  TMadeFolders made;
  made.Keep();
  std::string destination = (temp.path() / "a/b").string();
  EXPECT_EQ(CompleteDestination(destination, made), TDestinationCheck::Ready);
  EXPECT_EQ(Tree(temp.path()), (std::set<std::string>{working, "a", "a/b", "a/b/LumekaSetup.kept"}));
}

TEST(Destination, ALinkToAProtectedFolderIsProtected) {
  TempFolder temp;
  fs::create_directory_symlink("/usr", temp.path() / "link");
  std::string destination = (temp.path() / "link").string();
  TMadeFolders made;
  EXPECT_EQ(CompleteDestination(destination, made), TDestinationCheck::Protected);
}

// The chooser checks that the folder can be made but leaves the making to
// the install, so that the install knows the person did not have it.
TEST(Destination, TheChooserNeedsARootAndAFolderThatCanBeMadeAndMakesNothing) {
  TempFolder temp;
  std::string relative = "books";
  EXPECT_EQ(ConfirmChosenFolder(relative), setuptexts::NoSuchRoot);
  std::string folder = (temp.path() / "x/y").string();
  EXPECT_EQ(ConfirmChosenFolder(folder), "");
  EXPECT_EQ(folder, (temp.path() / "x/y/").string());
  EXPECT_FALSE(fs::exists(temp.path() / "x"));
  fs::create_directories(temp.path() / "x/y");
  EXPECT_EQ(ConfirmChosenFolder(folder), "");
  EXPECT_TRUE(fs::is_directory(temp.path() / "x/y"));
  WriteFileBytes(temp.path() / "file", "");
  std::string blocked = (temp.path() / "file/z").string();
  EXPECT_EQ(ConfirmChosenFolder(blocked), setuptexts::InvalidPath);
  EXPECT_EQ(Tree(temp.path()), (std::set<std::string>{"file", "x", "x/y"}));
}

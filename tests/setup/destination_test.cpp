#include "setup/destination.h"

#include <gtest/gtest.h>

#include "base/streams.h"
#include "setup/setup_world.h"
#include "setup/setuptexts.h"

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
// that a later install would take for a folder the person had.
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
    EXPECT_TRUE(made.MadeDestination());
    if (keep) made.Keep();
  }
  EXPECT_EQ(Tree(temp.path()), (std::set<std::string>{"a", "a/mine.txt", "a/b c", "a/b c/d"}));
  {
    TMadeFolders made;
    std::string destination = folder;
    EXPECT_EQ(CompleteDestination(destination, made), TDestinationCheck::Ready);
    EXPECT_FALSE(made.MadeDestination());
  }
  EXPECT_TRUE(fs::is_directory(folder));

  WriteFileBytes(temp.path() / "file", "");
  std::string blocked = (temp.path() / "file/x").string();
  TMadeFolders made;
  EXPECT_EQ(CompleteDestination(blocked, made), TDestinationCheck::NotMade);
  EXPECT_EQ(blocked, (temp.path() / "file/x").string());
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

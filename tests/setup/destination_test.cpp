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

TEST(Destination, MissingLevelsAreMadeAndTheTextEndsInASeparator) {
  TempFolder temp;
  std::string destination = (temp.path() / "a/b c/d").string();
  EXPECT_EQ(CompleteDestination(destination), TDestinationCheck::Ready);
  EXPECT_EQ(destination, (temp.path() / "a/b c/d/").string());
  EXPECT_TRUE(fs::is_directory(temp.path() / "a/b c/d"));

  WriteFileBytes(temp.path() / "file", "");
  std::string blocked = (temp.path() / "file/x").string();
  EXPECT_EQ(CompleteDestination(blocked), TDestinationCheck::NotMade);
  EXPECT_EQ(blocked, (temp.path() / "file/x").string());
}

TEST(Destination, ALinkToAProtectedFolderIsProtected) {
  TempFolder temp;
  fs::create_directory_symlink("/usr", temp.path() / "link");
  std::string destination = (temp.path() / "link").string();
  EXPECT_EQ(CompleteDestination(destination), TDestinationCheck::Protected);
}

TEST(Destination, TheChooserNeedsARootAndMakesTheFolder) {
  TempFolder temp;
  std::string relative = "books";
  EXPECT_EQ(ConfirmChosenFolder(relative), setuptexts::NoSuchRoot);
  std::string folder = (temp.path() / "x/y").string();
  EXPECT_EQ(ConfirmChosenFolder(folder), "");
  EXPECT_EQ(folder, (temp.path() / "x/y/").string());
  EXPECT_TRUE(fs::is_directory(temp.path() / "x/y"));
  WriteFileBytes(temp.path() / "file", "");
  std::string blocked = (temp.path() / "file/z").string();
  EXPECT_EQ(ConfirmChosenFolder(blocked), setuptexts::InvalidPath);
}

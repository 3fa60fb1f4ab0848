/*
 * Tests the rights a page gets from the package it comes from and how two sets of rights combine.
 * Only certain reader packages in the install's system folder give rights: localM.zvk gives both
 * rights, open.zvk and sys01.dat give only shelf writing. A package placed in system under another
 * name, a reader package name in another folder, and an empty name give none.
 */
#include "base/pagerights.h"

#include <gtest/gtest.h>

#include <string>

#include "base/paths.h"
#include "support/temp_folder.h"

TEST(PageRights, OnlyTheReadersOwnPackagesInTheSystemFolderGiveRights) {
  TempInstall install;
  // Every package exists on disk, so "planted.zvk" shows that a file lying in system earns nothing
  // by that alone.
  for (const char* file : {"system/localM.zvk", "system/open.zvk", "system/sys01.dat", "system/planted.zvk",
                           "systemx/localM.zvk", "data/localM.zvk", "books/gobook.zvk"})
    install.write(file, "package");
  const std::string root = paths::AppDir();
  struct Case {
    std::string package;
    bool writesShelf;
    bool deletesBooks;
  } cases[] = {
      {root + "system\\localM.zvk", true, true},
      // Any letter case and either slash name the same file.
      {root + "SYSTEM/LOCALM.ZVK", true, true},
      {root + "system\\open.zvk", true, false},
      {root + "system\\sys01.dat", true, false},
      // A package put into the system folder, or one of the bookshelf's name
      // elsewhere, is any book.
      {root + "system\\planted.zvk", false, false},
      {root + "systemx\\localM.zvk", false, false},
      {root + "data\\localM.zvk", false, false},
      {root + "books\\gobook.zvk", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    const PageRights rights = PageRights::OfMember(c.package);
    EXPECT_EQ(rights.WritesShelf(), c.writesShelf) << c.package;
    EXPECT_EQ(rights.DeletesBooks(), c.deletesBooks) << c.package;
  }
  EXPECT_FALSE(PageRights::None().WritesShelf());
}

// Lesser keeps the rights both sides hold: shelf rights and deletion combined with shelf rights
// alone give shelf rights alone in either order, None wins over anything, and a value with itself
// is unchanged.
TEST(PageRights, TheLesserOfTwoHoldsWhatBothHold) {
  TempInstall install;
  install.write("system/localM.zvk", "package");
  install.write("system/open.zvk", "package");
  const PageRights shelf = PageRights::OfMember(paths::AppDir() + "system\\localM.zvk");
  const PageRights start = PageRights::OfMember(paths::AppDir() + "system\\open.zvk");
  EXPECT_EQ(shelf.Lesser(start), start);
  EXPECT_EQ(start.Lesser(shelf), start);
  EXPECT_EQ(shelf.Lesser(PageRights::None()), PageRights::None());
  EXPECT_EQ(shelf.Lesser(shelf), shelf);
}

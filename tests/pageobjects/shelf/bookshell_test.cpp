// Shelf records and the shelf file: blocks written and read back, fields
// that would break the line format, damaged files, and the guard on
// deleting package files.
#include "pageobjects/shelf/bookshell.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "pageobjects/shelf/packagefolders.h"
#include "pageobjects/shelf/shelffile.h"
#include "pageobjects/shelf/shelffixture.h"

namespace fs = std::filesystem;

namespace {

// Collects each shelf that ReadShelfFile hands to the callback, in the order handed over. When
// result is non-null it also receives the read status, so tests that need the status and tests
// that need only the shelves share this helper.
std::vector<std::unique_ptr<TBookShell>> Read(const fs::path& file, TShelfFileRead* result = nullptr) {
  std::vector<std::unique_ptr<TBookShell>> shelves;
  TShelfFileRead read = ReadShelfFile(file, [&](std::unique_ptr<TBookShell> s) { shelves.push_back(std::move(s)); });
  if (result) *result = read;
  return shelves;
}

}  // namespace

TEST(BookShell, BlocksRoundTripWithFieldsMadeSafe) {
  ShelfFolder folder;
  const std::string p1 = folder.Book("one.zvk"), p2 = folder.Book("two.zvk");
  TBookShell shelf;
  // A plain ';' in a name would split the line's fields; the expected text below shows the name
  // written with another character in its place.
  shelf.Name = "S;1";
  shelf.Created = "2024-3-5 7:04:09";
  auto book = std::make_unique<TBook>();
  *book = {"A;b\r\nc", "2001", "2024-1-1 1:00:00", "Auth", "Go", "not kept", p1, 42};
  shelf.Append(std::move(book));
  // A negative BookID is written as "-7" and read back unchanged.
  shelf.Append(std::make_unique<TBook>(TBook{"T2", "", "", "", "", "", p2, -7}));

  // ；, the full-width semicolon
  const std::string text = shelf.BlockText();
  // A shelf's block is a D line and then one F line per book. The D line holds the name, the
  // created time and the book count, here 2. Every field ends in ';' and every line ends in CR LF.
  EXPECT_EQ(text,
            "DS\xA3\xBB"
            "1;2024-3-5 7:04:09;2;\r\nFA\xA3\xBB"
            "bc;2001;2024-1-1 1:00:00;Auth;Go;" +
                p1 + ";42;\r\nFT2;;;;;" + p2 + ";-7;\r\n");
  // The book fields are the same as in BlockText, without the F prefix, and each record ends in
  // "@@@" instead of a line break.
  EXPECT_EQ(shelf.BookListText(),
            "A\xA3\xBB"
            "bc;2001;2024-1-1 1:00:00;Auth;Go;" +
                p1 + ";42;@@@T2;;;;;" + p2 + ";-7;@@@");

  WriteShelfFile(folder.ShelfFile(), {&shelf});
  const auto lines = folder.ShelfLines();
  ASSERT_EQ(lines.size(), 3u);
  // Every line on disk is twice its plain length, then CR LF.
  EXPECT_EQ(folder.ShelfBytes().size(), 2 * (lines[0].size() + lines[1].size() + lines[2].size()) + 6);

  // The shelf comes back with its fields in their written form, not the text they were set from.
  auto read = Read(folder.ShelfFile());
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->Name,
            "S\xA3\xBB"
            "1");
  ASSERT_EQ(read[0]->Count(), 2);
  EXPECT_EQ(read[0]->Items(0)->Title,
            "A\xA3\xBB"
            "bc");
  EXPECT_EQ(read[0]->Items(0)->Remark, "");
  EXPECT_EQ(read[0]->Items(1)->BookID, -7);
}

TEST(BookShell, ReadingKeepsWhatIsThereAndDropsMissingPackages) {
  ShelfFolder folder;
  const std::string p1 = folder.Book("one.zvk");
  const std::string gone = paths::AppDir() + "data\\gone.zvk";
  folder.WriteShelf({
      "DS;c;3;",  // three books announced, two lines follow
      "FA;;;;;" + p1 + ";1;",
      "FB;;;;;" + gone + ";2;",
      "DT;c;65537;",  // a count past 16 bits is read whole
      "FC;;;;;" + p1 + ";3;",
      "FD;;;;;" + p1 + ";4;",
      "DU;c;0;",
  });
  TShelfFileRead result;
  auto shelves = Read(folder.ShelfFile(), &result);
  // Neither a count that disagrees with the lines that follow nor a book whose package is gone
  // makes the read incomplete. S keeps only A, because B's package does not exist.
  EXPECT_EQ(result, TShelfFileRead::Complete);
  ASSERT_EQ(shelves.size(), 3u);
  ASSERT_EQ(shelves[0]->Count(), 1);
  EXPECT_EQ(shelves[0]->Items(0)->Title, "A");
  EXPECT_EQ(shelves[1]->Count(), 2);
  EXPECT_EQ(shelves[2]->Count(), 0);
}

TEST(BookShell, DamagedFilesStopReading) {
  ShelfFolder folder;
  TShelfFileRead result;
  // With no shelf file, the callback is never called and the status is Missing.
  EXPECT_TRUE(Read(folder.ShelfFile(), &result).empty());
  EXPECT_EQ(result, TShelfFileRead::Missing);

  // A book line before any D line stops the read. No shelf is handed over, not even the valid DS
  // line after it.
  folder.WriteShelf({"Fx;;;;;p;1;", "DS;c;0;"});
  EXPECT_TRUE(Read(folder.ShelfFile(), &result).empty());
  EXPECT_EQ(result, TShelfFileRead::Stopped);

  const std::string p1 = folder.Book("one.zvk");
  // A count that is no number throws EConvertError. The shelf before it has already reached the
  // callback by then, so a caller may hold partial results when the exception arrives.
  folder.WriteShelf({"DS;c;0;", "DT;c;x;", "DU;c;0;"});
  std::vector<std::string> names;
  EXPECT_THROW(ReadShelfFile(folder.ShelfFile(), [&](std::unique_ptr<TBookShell> s) { names.push_back(s->Name); }),
               EConvertError);
  EXPECT_EQ(names, std::vector<std::string>{"S"});
  // A book id that is no number throws the same way.
  folder.WriteShelf({"DS;c;1;", "FA;;;;;" + p1 + ";notanumber;"});
  EXPECT_THROW(Read(folder.ShelfFile()), EConvertError);
}

TEST(BookShell, FindsAndExtractsBooks) {
  ShelfFolder folder;
  TBookShell shelf;
  const std::string p1 = folder.Book("one.zvk"), p2 = folder.Book("two.zvk");
  shelf.Append(std::make_unique<TBook>(TBook{"Same", "", "", "", "", "", p1, 1}));
  shelf.Append(std::make_unique<TBook>(TBook{"same", "", "", "", "", "", p2, 2}));
  // FindByTitle ignores case and returns the first match in order, id 1. FindByID returns null
  // when no book has the id.
  EXPECT_EQ(shelf.FindByTitle("SAME")->BookID, 1);
  EXPECT_EQ(shelf.FindByID(2)->Title, "same");
  EXPECT_EQ(shelf.FindByID(3), nullptr);

  // Extracting takes that very record, not the first of its title, and
  // keeps its package.
  std::unique_ptr<TBook> taken = shelf.Extract(shelf.FindByID(2));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->BookID, 2);
  EXPECT_EQ(shelf.Count(), 1);
  EXPECT_TRUE(fs::exists(paths::HostPath(p2)));
  // A record already taken out is no longer on the shelf, so extracting it again gives null.
  EXPECT_EQ(shelf.Extract(taken.get()), nullptr);
}

TEST(BookShell, OnlyRegularPackagesInsideTheInstallFolderAreDeleted) {
  ShelfFolder folder;
  TempFolder outside;
  const fs::path victim = outside.write("precious.zvk", "x");
  fs::create_symlink(victim, folder.path() / "data" / "link.zvk");
  folder.write("data/notes.txt", "x");
  folder.write("data/UPPER.ZVK", "x");
  folder.write("system/open.zvk", "x");
  fs::create_directories(folder.path() / "data" / "folder.zvk");

  struct Case {
    std::string path;
    bool deleted;
  };
  // Only the first two cases are deleted: regular .zvk files in data\, with the extension matched
  // in any case. Other extensions, a link, a folder, a package in system\, a path outside the
  // install folder, one that climbs out with "..", and the empty path are all refused.
  const Case cases[] = {
      {folder.Book("book.zvk"), true},
      {paths::AppDir() + "data\\UPPER.ZVK", true},
      {paths::AppDir() + "data\\notes.txt", false},
      {paths::AppDir() + "data\\link.zvk", false},
      {paths::AppDir() + "data\\folder.zvk", false},
      {paths::AppDir() + "system\\OPEN.zvk", false},
      {paths::SystemPath(victim), false},
      {paths::AppDir() + "data\\..\\..\\" + paths::SystemPath(victim.filename()), false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DeleteBookPackage(c.path), c.deleted) << c.path;
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(fs::exists(folder.path() / "data" / "notes.txt"));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "data" / "link.zvk"));
  EXPECT_TRUE(fs::exists(folder.path() / "system" / "open.zvk"));
}

// A load reads each folder once; its answers must be those of asking for
// every book's path on its own.
TEST(BookShell, PackagesSeenByFolderListingAsByTheirPaths) {
  ShelfFolder folder;
  const std::string one = folder.Book("one.zvk");
  const std::string cheng = "\xD5\x5C.zvk";  // 誠.zvk, whose trail byte is "\"
  folder.Book(gbk::toUtf8(cheng));
  fs::create_symlink(folder.path() / "data" / "one.zvk", folder.path() / "data" / "link.zvk");
  fs::create_symlink(folder.path() / "data" / "none.zvk", folder.path() / "data" / "dangling.zvk");
  const std::string app = paths::AppDir();

  struct Case {
    std::string path;
    bool exists;
  };
  // A path is found whatever its letter case, slash direction or ".." steps. Relative paths count
  // from the install folder, and a link counts only while its target exists. The name's two bytes
  // alone, without ".zvk", name nothing.
  const Case cases[] = {
      {one, true},
      {app + "data\\one.zvk", true},
      {app + "DATA\\ONE.ZVK", true},
      {"data/One.zvk", true},
      {"data\\..\\data\\one.zvk", true},
      {"data\\" + cheng, true},
      {"data\\\xD5\x5C", false},
      {"data\\link.zvk", true},
      {"data\\dangling.zvk", false},
      {"data\\gone.zvk", false},
      {"nothere\\one.zvk", false},
      {"data\\", true},  // a folder, asked for directly
      {"data", true},
      {"", false},
  };
  PackageFolders packages;
  // The two rounds check that asking one PackageFolders again gives the same answers as the first
  // time, case by case.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      EXPECT_EQ(BookPackageExists(c.path), c.exists) << c.path;
      EXPECT_EQ(packages.Exists(c.path), c.exists) << c.path;
    }
}

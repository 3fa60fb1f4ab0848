// The shelf file as the page view reaches it: a downloaded book entered,
// found again by its id, and moved to another shelf.
#include "pageobjects/shelf/shelffileshelves.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pageobjects/shelf/bookshell.h"
#include "shelffixture.h"
#include "support/full_disk.h"

TEST(ShelfService, EntersFindsAndMovesBooksOfTheShelfFile) {
  ShelfFolder folder;
  const std::string book = folder.Book("t.zvk", {{"label.txt", "Title\r\nAuthor"}});
  folder.WriteShelf({"DOther;c;0;"});
  ShelfFileShelves shelves;

  std::optional<std::string> described = shelves.Open(folder.ShelfName())->AddBook(book, 42);
  ASSERT_TRUE(described);
  EXPECT_TRUE(described->starts_with("Title<!>Author<!>"));
  EXPECT_EQ(shelves.Open(folder.ShelfName())->AddBook(folder.ShelfName() + "-missing", 1), std::nullopt);

  std::string shelf;
  std::optional<ShelfBook> found = shelves.Open(folder.ShelfName())->FindBookByID(42, shelf);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Title, "Title");
  EXPECT_EQ(found->PackagePath, book);
  EXPECT_EQ(shelf, kDefaultShelfName);

  std::unique_ptr<ShelfCatalog> opened = shelves.Open(folder.ShelfName());
  ASSERT_TRUE(opened->MoveBook(42, shelf, "Other"));
  opened->SaveToFile();
  shelves.Open(folder.ShelfName())->FindBookByID(42, shelf);
  EXPECT_EQ(shelf, "Other");
  EXPECT_FALSE(shelves.Open(folder.ShelfName())->MoveBook(7, "Other", kDefaultShelfName));
}

// A book entered by its path in the install folder, as a fetched book is
// where the folder's own path would not survive the shelf's writing, is
// found again by that path once the shelf file is read anew.
TEST(ShelfService, ABookEnteredByItsPathInTheInstallFolderStaysOnTheShelf) {
  ShelfFolder folder;
  folder.Book("t.zvk", {{"label.txt", "Title\r\nAuthor"}});
  folder.WriteShelf({"DOther;c;0;"});
  ShelfFileShelves shelves;
  ASSERT_TRUE(shelves.Open(folder.ShelfName())->AddBook("data\\t.zvk", 42));
  std::string shelf;
  std::optional<ShelfBook> found = shelves.Open(folder.ShelfName())->FindBookByID(42, shelf);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->PackagePath, "data\\t.zvk");
}

// A shelf file that cannot be read whole, or that the disk cannot take
// again, takes no book: nothing is described, and the file keeps what it
// held, so that the view does not tell of a book no shelf lists.
TEST(ShelfService, AShelfFileThatCannotKeepTheBookTakesNone) {
  const struct {
    const char* name;
    std::vector<std::string> shelf;
    bool diskFull;
  } cases[] = {
      {"a line before any shelf", {"Fx;;;;;p;1;", "DOther;c;0;"}, false},
      {"a count that is no number", {"DOther;c;x;"}, false},
      {"a full disk", {"DOther;c;0;"}, true},
  };
  for (const auto& c : cases) {
    ShelfFolder folder;
    const std::string book = folder.Book("t.zvk", {{"label.txt", "Title\r\nAuthor"}});
    folder.WriteShelf(c.shelf);
    const std::string kept = folder.ShelfBytes();
    ShelfFileShelves shelves;
    std::optional<std::string> described;
    {
      std::optional<FullDisk> full;
      if (c.diskFull) full.emplace(kept.size());
      EXPECT_NO_THROW(described = shelves.Open(folder.ShelfName())->AddBook(book, 42)) << c.name;
    }
    EXPECT_EQ(described, std::nullopt) << c.name;
    EXPECT_EQ(folder.ShelfBytes(), kept) << c.name;
  }
}

// A missing shelf file that the disk cannot take is not made; the default
// shelf can still be read, and a change to it is refused.
TEST(ShelfService, AMissingShelfFileTheDiskCannotTakeStaysMissing) {
  ShelfFolder folder;
  ShelfFileShelves shelves;
  std::unique_ptr<ShelfCatalog> opened;
  {
    FullDisk full(0);
    ASSERT_NO_THROW(opened = shelves.Open(folder.ShelfName()));
    EXPECT_EQ(opened->ShelfNames(), std::string(kDefaultShelfName) + ";");
    EXPECT_FALSE(opened->AddShelf("New"));
  }
  EXPECT_FALSE(std::filesystem::exists(folder.ShelfFile()));
}

// A change made on a reading of the shelf file that another writer has
// replaced since (a book shelved while the question whether to delete
// another was up) is refused rather than written over it: the book
// shelved meanwhile keeps its record, and nothing of the change is done.
TEST(ShelfService, AChangeOnAReadingThatAnotherWriterReplacedIsRefused) {
  const struct {
    const char* name;
    std::function<bool(ShelfCatalog&)> change;
  } cases[] = {
      {"delete", [](ShelfCatalog& c) { return c.DeleteBook(5) && c.SaveToFile(); }},
      {"move", [](ShelfCatalog& c) { return c.MoveBook(5, "S", "T") && c.SaveToFile(); }},
      {"new shelf", [](ShelfCatalog& c) { return c.AddShelf("U"); }},
  };
  for (const auto& c : cases) {
    ShelfFolder folder;
    const std::string old = folder.Book("old.zvk");
    const std::string arrived = folder.Book("new.zvk", {{"label.txt", "New"}});
    folder.WriteShelf({"DS;c;1;", "FOld;;;;;" + old + ";5;", "DT;c;0;"});
    ShelfFileShelves shelves;
    std::unique_ptr<ShelfCatalog> changing = shelves.Open(folder.ShelfName());
    ASSERT_TRUE(shelves.Open(folder.ShelfName())->AddBook(arrived, 0)) << c.name;
    const std::vector<std::string> written = folder.ShelfLines();

    EXPECT_FALSE(c.change(*changing)) << c.name;
    EXPECT_EQ(folder.ShelfLines(), written) << c.name;
    EXPECT_EQ(folder.DataFiles(), (std::set<std::string>{"new.zvk", "old.zvk"})) << c.name;
  }
}

// The shelf popup through which scripts move books: the books wait for the
// choice, move on a freshly read shelf file, and the view's page redraws
// itself after.
#include <gtest/gtest.h>

#include "../fake_bookshelf.h"
#include "../viewer_harness.h"
#include "platform/controls/popupmenu.h"

TEST_F(ViewerTest, TheShelfPopupMovesThePendingBooks) {
  FakeShelves shelves;
  ScopedService<BookShelves> guard(shelves);
  for (int id : {1, 2, 3}) {
    ShelfBook book;
    book.ID = id;
    shelves.books.push_back({"Old", book});
  }
  viewer->ShelfFile = "s.shl";
  ShelfChooser& chooser = viewer->Shelves();

  shelves.otherShelves = "Other;New;";
  chooser.ChooseForBooks("1;2;3;", 1);
  ASSERT_NE(chooser.Menu(), nullptr);
  ASSERT_EQ(chooser.Menu()->Count(), 2);
  shelves.log.clear();
  chooser.Menu()->Items(1).Click();
  // The shelf file is read once for all the books and saved once.
  EXPECT_EQ(shelves.log,
            (std::vector<std::string>{"open s.shl", "move 1 Old>New", "move 2 Old>New", "move 3 Old>New", "save"}));
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT redrawthepage(0)");
  EXPECT_EQ(viewer->Requests().WaitingCount(), 0u);
  EXPECT_EQ(chooser.Menu(), nullptr);

  // One book by its shelf record, after several: an id no shelf holds
  // moves nothing and redraws nothing.
  shelves.log.clear();
  viewer->Requests().ClearPending();
  chooser.ChooseForBook("@Title;2006;today;A;K;b.zvk;9;", 9);
  EXPECT_EQ(chooser.PendingBook(), "@Title;2006;today;A;K;b.zvk;9;");
  chooser.Menu()->Items(1).Click();
  EXPECT_EQ(shelves.log, (std::vector<std::string>{"open s.shl", "open s.shl"}));
  EXPECT_TRUE(viewer->Requests().Pending().empty());
  EXPECT_TRUE(chooser.PendingBook().empty());

  // No other shelf: no popup.
  shelves.otherShelves.reset();
  chooser.ChooseForBook("@Title;2006;today;A;K;b.zvk;2;", 2);
  EXPECT_EQ(chooser.Menu(), nullptr);

  chooser.MoveBook("@Title;2006;today;A;K;b.zvk;2;", "Other");
  EXPECT_EQ(shelves.log.back(), "save");
}

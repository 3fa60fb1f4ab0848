// The bookshelf widget over a shelf file in a scratch install folder:
// loading and saving, details texts, opening, renaming, moving and deleting
// books and shelves by their menus, and damaged or foreign shelf files.
#include "pageobjects/widgets/bookcontainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/sysutils.h"
#include "pageobjects/shelf/shelffixture.h"
#include "platform/controls/form.h"
#include "platform/controls/keycodes.h"
#include "platform/controls/simulatedinput.h"
#include "platform/dialogs.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fontprovider.h"
#include "support/full_disk.h"

namespace fs = std::filesystem;

namespace {

// Name of the default shelf: a missing file is replaced by a file holding only this shelf, and the
// move menu lists it.
const std::string kDefault = kDefaultShelfName;
// 详细信息, 创建于, 共有, 本书籍, 下载时间, 作者 , 类型
const std::string kHead = "CHANGEMSG caption=\xCF\xEA\xCF\xB8\xD0\xC5\xCF\xA2;name=\"";
// A details message is kHead, a caption value, then kEnd, with each further field given as name="
// ... and closed by kEnd; kCreated opens the field that carries a record's second value.
const std::string kEnd = "\";icon=\"NULL\";click=\"NULL\";";
const std::string kCreated = "name=\"\xB4\xB4\xBD\xA8\xD3\xDA";
// 系统默认的书架，不能删除！
const std::string kRefused =
    "\xCF\xB5\xCD\xB3\xC4\xAC\xC8\xCF\xB5\xC4\xCA\xE9\xBC\xDC\xA3\xAC\xB2\xBB\xC4\xDC\xC9\xBE\xB3\xFD\xA3\xA1";
// 无法保存书架：书架文件不能写入，书架的改动没有存下。
const std::string kCannotSave =
    "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xCA\xE9\xBC\xDC\xA3\xBA\xCA\xE9\xBC\xDC\xCE\xC4\xBC\xFE\xB2\xBB"
    "\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xAC\xCA\xE9\xBC\xDC\xB5\xC4\xB8\xC4\xB6\xAF\xC3\xBB\xD3\xD0\xB4\xE6"
    "\xCF\xC2\xA1\xA3";
// Menu entries: 新建书架, 删除书架; 打开书籍, 移动书籍, -, 删除书籍.
enum { kNewShelf = 0, kDeleteShelf = 1 };
// Menu entries are addressed by their position, so these indexes must follow the order of the
// menus' items.
enum { kOpen = 0, kMove = 1, kDelete = 3 };

// Fixture: a shown 500 by 500 form with a hidden edit as its child, and a 400 by 400 widget that
// owns that edit and both popup menus; it records messages in `sent`, and it records each image
// request in `icons` and answers it with a 32 by 32 bitmap.
class Bookshelf : public ::testing::Test {
protected:
  Bookshelf() {
    form.SetBounds(0, 0, 500, 500);
    form.Show();
    auto edit = std::make_unique<TEdit>();
    edit->SetParent(&form);
    edit->Hide();
    // Raw pointers are taken before ownership moves into the widget, so that tests can still reach
    // the edit and the menus while `shelf` lives.
    this->edit = edit.get();
    auto shelves = std::make_unique<TPopupMenu>();
    shelfMenu = shelves.get();
    auto books = std::make_unique<TPopupMenu>();
    bookMenu = books.get();
    shelf = std::make_unique<TBookContainer>();
    shelf->OnMessage = [this](std::string& text) { sent.push_back(text); };
    shelf->OnGetImage = [this](const std::string& text, std::unique_ptr<TBitmap>& picture) {
      icons.push_back(text);
      picture = std::make_unique<TBitmap>(32, 32);
    };
    shelf->SetWidth(400);
    shelf->SetHeight(400);
    shelf->SetEditControl(std::move(edit));
    shelf->SetShelfMenu(std::move(shelves));
    shelf->SetBookMenu(std::move(books));
  }
  // SetFileName reads the shelf file, and it writes the file when it is missing, as the first test
  // shows.
  void Open(std::string_view file = "tryShell.shl") { shelf->SetFileName(file); }

  // Pointer on an item's icon, then a click.
  void ClickShelf(int index) {
    // The offsets place the shelf list at (1, 1) in the widget, and (20, 10) puts the pointer on
    // the item's icon.
    const TRect& b = shelf->ShelfList().GetItem(index)->Bounds();
    shelf->MouseMove(1 + b.Left + 20, 1 + b.Top + 10);
    shelf->Click();
  }
  void ClickBook(int index) {
    const TRect& b = shelf->BookList().GetItem(index)->Bounds();
    // The book list sits 102 pixels down, below the shelf list.
    shelf->MouseMove(1 + b.Left + 20, 102 + b.Top + 10);
    shelf->Click();
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    // Only the chosen shelf's books are listed, in the list's order.
    for (int i = 0; i < shelf->BookList().Count(); ++i) titles.push_back(shelf->BookList().GetItem(i)->Caption());
    return titles;
  }
  // Returns the messages sent since the last call and empties `sent`, so each check sees only what
  // the latest action sent.
  std::vector<std::string> Take() { return std::exchange(sent, {}); }

  // The services are declared before the form and the widget: members are destroyed in reverse
  // order, so the services are still installed while the widget is torn down.
  ScopedService<const FontProvider> fixed{FixedFontProvider()};
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
  ShelfFolder folder;
  TForm form;
  std::vector<std::string> sent, icons;
  TEdit* edit = nullptr;
  TPopupMenu* shelfMenu = nullptr;
  TPopupMenu* bookMenu = nullptr;
  // Declared last, so the widget is destroyed first, while the form, folder and services it may
  // use still exist.
  std::unique_ptr<TBookContainer> shelf;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(Bookshelf, MissingFileGivesTheDefaultShelfInOneEncodedLine) {
  Open();
  ASSERT_EQ(shelf->ShelfList().Count(), 1);
  EXPECT_EQ(shelf->ShelfList().GetItem(0)->Caption(), kDefault);
  const auto lines = folder.ShelfLines();
  ASSERT_EQ(lines.size(), 1u);
  // A shelf line is "D", the name and ';', and it ends with the shelf's book count, which is 0
  // here.
  EXPECT_TRUE(lines[0].starts_with("D" + kDefault + ";"));
  EXPECT_TRUE(lines[0].ends_with(";0;"));
  // The file holds two bytes for each character of its one line, plus two more; ShelfLines reads
  // it back decoded.
  EXPECT_EQ(folder.ShelfBytes().size(), 2 * lines[0].size() + 2);
  ASSERT_EQ(shelf->MoveMenu()->Count(), 1);
  EXPECT_EQ(shelf->MoveMenu()->Items(0).Caption(), kDefault);
}

TEST_F(Bookshelf, LoadingDropsBooksWhosePackagesWentAndSavesAgain) {
  const std::string p1 = folder.Book("p1.zvk");
  const std::string p2 = paths::AppDir() + "data\\p2.zvk";
  // No package was made for p2, so its record is dropped when the file is read, and the file is
  // saved again with S's count lowered from 2 to 1.
  folder.WriteShelf({"DS;C;2;", "FOne;2001;2024-1-1 1:00:00;Au;Go;" + p1 + ";11;", "FTwo;;;;;" + p2 + ";12;"});
  Open();
  EXPECT_EQ(folder.ShelfLines(), (Texts{"DS;C;1;", "FOne;2001;2024-1-1 1:00:00;Au;Go;" + p1 + ";11;"}));

  // Choosing a shelf fills the book list and sends one details message with the shelf's name, its
  // second field and its book count.
  ClickShelf(0);
  EXPECT_EQ(Titles(), Texts{"One"});
  EXPECT_EQ(Take(), Texts{kHead + "S" + kEnd + kCreated + "C" + kEnd + "name=\"\xB9\xB2\xD3\xD0" + "1" +
                          "\xB1\xBE\xCA\xE9\xBC\xAE" + kEnd});
  // Book icons are asked for as "BLIST%%" plus the package path, and shelf icons as "FOLDER%%"
  // plus the shelf name.
  EXPECT_NE(std::find(icons.begin(), icons.end(), "BLIST%%" + p1), icons.end());
  EXPECT_NE(std::find(icons.begin(), icons.end(), "FOLDER%%S"), icons.end());

  ClickBook(0);
  EXPECT_EQ(Take(), Texts{kHead + "One" + kEnd + kCreated + "2001" + kEnd + "name=\"\xCF\xC2\xD4\xD8\xCA\xB1\xBC\xE4" +
                          "2024-1-1 1:00:00" + kEnd + "name=\"\xD7\xF7\xD5\xDF Au" + kEnd +
                          "name=\"\xC0\xE0\xD0\xCD Go" + kEnd});
  // The menu's open entry and a double click each send OPENBOOK with the package path.
  bookMenu->Items(kOpen).Click();
  shelf->DblClick();
  EXPECT_EQ(Take(), (Texts{"OPENBOOK " + p1, "OPENBOOK " + p1}));
  EXPECT_EQ(shelf->CurrentBook(), nullptr);  // a double click forgets it
}

TEST_F(Bookshelf, FolderPictureServesEveryShelf) {
  // With FolderPicture set, the one image request for the single default shelf is that string, not
  // "FOLDER%%S".
  shelf->FolderPicture = "sys01://folder.bmp";
  Open();
  EXPECT_EQ(icons, Texts{"sys01://folder.bmp"});
}

TEST_F(Bookshelf, DamagedFileIsShownAsFarAsReadAndNeverWrittenOver) {
  // A book line comes before any shelf line, so reading stops at once and no shelf is shown.
  folder.WriteShelf({"Fstray;;;;;x;1;", "DS;C;0;"});
  const std::string bytes = folder.ShelfBytes();
  Open();
  EXPECT_EQ(shelf->ShelfList().Count(), 0);
  // A shelf added after a damaged read is shown, but the file's bytes stay as they were.
  shelfMenu->Items(kNewShelf).Click();
  EXPECT_EQ(shelf->ShelfList().Count(), 1);
  EXPECT_EQ(folder.ShelfBytes(), bytes);

  // A shelf count that is not a number makes SetFileName throw EConvertError; the shelf read
  // before it stays, and a later change writes nothing.
  folder.WriteShelf({"DS;C;0;", "DT;C;many;"});
  const std::string broken = folder.ShelfBytes();
  // The fresh widget has no edit or menus; only its file handling is checked.
  shelf = std::make_unique<TBookContainer>();
  EXPECT_THROW(shelf->SetFileName("tryShell.shl"), EConvertError);
  EXPECT_EQ(shelf->ShelfList().Count(), 1);
  shelf->NewShelf();
  EXPECT_EQ(folder.ShelfBytes(), broken);
}

TEST_F(Bookshelf, TheFileIsAPlainNameInTheSystemFolder) {
  // Only the plain file name is kept: the given folders are dropped, and the file is made in the
  // install's system folder.
  Open("C:\\somewhere\\..\\mine.shl");
  ASSERT_TRUE(shelf->ShelfFile());
  EXPECT_TRUE(fs::exists(folder.path() / "system" / "mine.shl"));
  EXPECT_FALSE(fs::exists(folder.path() / "mine.shl"));

  TBookContainer none;
  // A name that ends in a separator leaves no file name, so nothing is read or written and no
  // shelf appears.
  none.SetFileName("system\\");  // no name: nothing read or written
  EXPECT_FALSE(none.ShelfFile());
  EXPECT_EQ(none.ShelfList().Count(), 0);

  // Of the reader's own files only the shelf file is a shelf's to write.
  TBookContainer own;
  own.SetFileName("help.zvk");
  own.NewShelf();
  // The new shelf joins the list in memory, making two, but no file by that name is created.
  EXPECT_EQ(own.ShelfList().Count(), 2);
  EXPECT_FALSE(fs::exists(folder.path() / "system" / "help.zvk"));
}

TEST_F(Bookshelf, TheDefaultShelfCannotBeDeletedOthersAskWhenTheyHoldBooks) {
  const std::string p1 = folder.Book("p1.zvk");
  // The count 1 on "DFull" makes the line after it Full's book.
  folder.WriteShelf({"D" + kDefault + ";C;0;", "DFull;C;1;", "FOne;;;;;" + p1 + ";1;", "DEmpty;C;0;"});
  Open();
  ClickShelf(0);
  shelfMenu->Items(kDeleteShelf).Click();
  EXPECT_EQ(dialogs.boxTexts(), Texts{kRefused});

  ClickShelf(2);
  shelfMenu->Items(kDeleteShelf).Click();  // empty: no question
  // `calls` still holds only the earlier refusal: an empty shelf is deleted without a question.
  EXPECT_EQ(dialogs.calls.size(), 1u);
  ClickShelf(1);
  // The answers are used in order: No keeps Full, so the count stays 2, and Yes on the second
  // delete removes it with its records.
  dialogs.boxAnswers = {IDNO, IDYES};
  shelfMenu->Items(kDeleteShelf).Click();
  EXPECT_EQ(shelf->ShelfList().Count(), 2);
  shelfMenu->Items(kDeleteShelf).Click();
  EXPECT_EQ(dialogs.calls.back().caption, "\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xDC");  // 删除书架
  // 删除书架“Full”？书架删除后这些书籍也会被删除，你确认吗？
  EXPECT_EQ(dialogs.calls.back().text,
            "\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xDC\xA1\xB0"
            "Full\xA1\xB1\xA3\xBF\xCA\xE9\xBC\xDC\xC9\xBE\xB3\xFD\xBA\xF3\xD5\xE2\xD0\xA9\xCA\xE9\xBC\xAE\xD2\xB2"
            "\xBB\xE1\xB1\xBB\xC9\xBE\xB3\xFD\xA3\xAC\xC4\xE3\xC8\xB7\xC8\xCF\xC2\xF0\xA3\xBF");
  // Only the default shelf's line is left in the file.
  EXPECT_EQ(folder.ShelfLines().size(), 1u);
  // Deleting a shelf removes its book records but not their packages.
  EXPECT_TRUE(fs::exists(paths::HostPath(p1)));  // the package stays
  EXPECT_EQ(shelf->MoveMenu()->Count(), 1);
  EXPECT_EQ(Titles(), Texts{});
}

// The shelf menu acts on the shelf that the right button pressed, not on
// the one chosen before; a press on no shelf leaves none to delete.
TEST_F(Bookshelf, TheShelfMenuActsOnTheShelfUnderThePointer) {
  const std::string p1 = folder.Book("p1.zvk");
  folder.WriteShelf({"D" + kDefault + ";C;0;", "DFull;C;1;", "FOne;;;;;" + p1 + ";1;", "DEmpty;C;0;"});
  Open();
  ClickShelf(1);
  ASSERT_EQ(Titles(), Texts{"One"});
  // A right press chooses the shelf under the pointer, which is then the shelf menu's target.
  auto rightClick = [&](int x, int y) {
    shelf->MouseMove(x, y);
    shelf->MouseDown(mbRight, 0, x, y);
    shelf->MouseUp(mbRight, 0, x, y);
  };
  const TRect& empty = shelf->ShelfList().GetItem(2)->Bounds();
  rightClick(1 + empty.Left + 20, 1 + empty.Top + 10);
  ASSERT_EQ(shelf->CurrentShelf(), shelf->ShelfList().GetItem(2));
  EXPECT_EQ(Titles(), Texts{});
  // Empty holds no books, so no question is asked and it goes, leaving S and Full.
  shelfMenu->Items(kDeleteShelf).Click();
  EXPECT_TRUE(dialogs.calls.empty());
  ASSERT_EQ(shelf->ShelfList().Count(), 2);
  EXPECT_EQ(shelf->ShelfList().GetItem(1)->Caption(), "Full");
  EXPECT_TRUE(fs::exists(paths::HostPath(p1)));

  ClickShelf(1);
  // A point to the right of the shelf items, on none of them.
  rightClick(300, 60);  // on no shelf
  EXPECT_EQ(shelf->CurrentShelf(), nullptr);
  // With no current shelf the delete entry is disabled, and clicking it anyway removes nothing.
  EXPECT_FALSE(shelfMenu->Items(kDeleteShelf).Enabled());
  shelfMenu->Items(kDeleteShelf).Click();
  EXPECT_EQ(shelf->ShelfList().Count(), 2);
}

TEST_F(Bookshelf, DeletingABookActsOnTheChosenRecordAndItsPackage) {
  const std::string p1 = folder.Book("p1.zvk"), p2 = folder.Book("p2.zvk");
  // Two titles that differ only in case; the second is chosen, and the first and its package must
  // stay.
  folder.WriteShelf({"DS;C;2;", "FSame;;;;;" + p1 + ";1;", "Fsame;;;;;" + p2 + ";2;"});
  Open();
  ClickShelf(0);
  ClickBook(1);
  dialogs.boxAnswers = {IDNO};
  bookMenu->Items(kDelete).Click();
  EXPECT_TRUE(fs::exists(paths::HostPath(p2)));
  dialogs.boxAnswers = {IDYES};
  bookMenu->Items(kDelete).Click();
  // DataFiles lists the packages in the data folder; only the chosen book's package is gone.
  EXPECT_EQ(folder.DataFiles(), std::set<std::string>{"p1.zvk"});
  EXPECT_EQ(Titles(), Texts{"Same"});
  EXPECT_EQ(folder.ShelfLines(), (Texts{"DS;C;1;", "FSame;;;;;" + p1 + ";1;"}));
}

// A book deleted while the shelf file cannot be written keeps its package
// with its record: the shelves go back to the file, which still lists it.
TEST_F(Bookshelf, ABookDeletedWhenTheFileCannotBeWrittenKeepsItsPackage) {
  // The clock is advanced inside the FullDisk scope, so whatever the widget does on its timer runs
  // while writes still fail.
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  const std::string p1 = folder.Book("p1.zvk");
  folder.WriteShelf({"DS;C;1;", "FOne;;;;;" + p1 + ";1;"});
  Open();
  const std::string kept = folder.ShelfBytes();
  ClickShelf(0);
  ClickBook(0);
  dialogs.boxAnswers = {IDYES};
  {
    FullDisk full(8);
    bookMenu->Items(kDelete).Click();
    clock.Advance(10);
  }
  EXPECT_EQ(dialogs.boxTexts().back(), kCannotSave);
  // The file keeps its old bytes, and the package stays with the record that still names it.
  EXPECT_EQ(folder.ShelfBytes(), kept);
  EXPECT_EQ(folder.DataFiles(), std::set<std::string>{"p1.zvk"});
  ClickShelf(0);
  EXPECT_EQ(Titles(), Texts{"One"});
}

TEST_F(Bookshelf, MovesGoToTheShelfOfTheEntryWhateverItsName) {
  const std::string p1 = folder.Book("p1.zvk"), p2 = folder.Book("p2.zvk");
  // A shelf named like a command: 删除书籍
  folder.WriteShelf(
      {"DA;C;2;", "FOne;;;;;" + p1 + ";1;", "FTwo;;;;;" + p2 + ";2;", "D\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xAE;C;0;"});
  Open();
  ClickShelf(0);
  ClickBook(0);
  // Move menu entries go by position: entry 1 is the shelf named like a command, and the move asks
  // nothing and keeps the package.
  shelf->MoveMenu()->Items(1).Click();
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(fs::exists(paths::HostPath(p1)));
  EXPECT_EQ(Titles(), Texts{"Two"});
  // The moved record is written after that shelf's line, the last one in the file.
  EXPECT_EQ(folder.ShelfLines()[3], "FOne;;;;;" + p1 + ";1;");

  // To its own shelf: to the end, out of the list until the shelf is chosen.
  ClickBook(0);
  // Moved to its own shelf, the book goes to the end of that shelf's records and leaves the list
  // until the shelf is chosen again.
  shelf->MoveMenu()->Items(0).Click();
  EXPECT_EQ(Titles(), Texts{});
  EXPECT_EQ(folder.ShelfLines()[1], "FTwo;;;;;" + p2 + ";2;");
  // Choosing another shelf and then this one again refills the list.
  ClickShelf(1);
  ClickShelf(0);
  EXPECT_EQ(Titles(), Texts{"Two"});
}

TEST_F(Bookshelf, RenamingShelvesAndBooksIsSaved) {
  const std::string p1 = folder.Book("p1.zvk");
  folder.WriteShelf({"DS;C;1;", "FOne;;;;;" + p1 + ";1;"});
  Open();
  // A new shelf is put straight into renaming, and the edit shows its default caption.
  shelfMenu->Items(kNewShelf).Click();
  ASSERT_TRUE(edit->Visible());
  EXPECT_EQ(edit->Text(), "Item yes1");
  // Enter ends the rename; the caption keeps the quotes but loses the trailing ';'.
  edit->SetText("My \"best\";");
  simulate::Key(*edit, VK_RETURN);
  EXPECT_EQ(shelf->ShelfList().GetItem(1)->Caption(), "My \"best\"");
  EXPECT_EQ(shelf->MoveMenu()->Items(1).Caption(), "My \"best\"");
  // A quote cannot end the value in the details text.
  EXPECT_EQ(Take().back().substr(kHead.size(), 13),
            "My \xA3\xA2"
            "best\xA3\xA2\";");
  // The file keeps the quotes, with the field separator after the name.
  EXPECT_TRUE(folder.ShelfLines()[2].starts_with("DMy \"best\";"));

  ClickShelf(0);
  ClickBook(0);
  const TVerticalItem& book = *shelf->BookList().GetItem(0);
  // The pointer is on the chosen book's caption rather than its icon, and a click there starts a
  // rename.
  shelf->MouseMove(1 + book.Bounds().Left + 20, 102 + book.CaptionTop() + 1);
  shelf->Click();
  ASSERT_TRUE(edit->Visible());
  edit->SetText("Renamed");
  simulate::Key(*edit, VK_RETURN);
  EXPECT_EQ(folder.ShelfLines()[1], "FRenamed;;;;;" + p1 + ";1;");
}

// A change that cannot be saved says so in Chinese, and the shelves shown
// go back to what the file holds, which stays whole: a new shelf, and a
// rename ended by Enter (the renamed item is still at work when the save
// fails).
TEST_F(Bookshelf, AChangeThatCannotBeSavedIsToldAndUndoneOnScreen) {
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  folder.WriteShelf({"DS;C;0;"});
  Open();
  const std::string kept = folder.ShelfBytes();
  auto shelfNames = [&] {
    Texts names;
    for (int i = 0; i < shelf->ShelfList().Count(); ++i) names.push_back(shelf->ShelfList().GetItem(i)->Caption());
    return names;
  };
  {
    // Writes fail while `full` lives, so the save that follows the new shelf cannot complete.
    FullDisk full(kept.size());
    shelfMenu->Items(kNewShelf).Click();
    // The new shelf is shown at once, before the failed save is noticed.
    EXPECT_EQ(shelfNames(), (Texts{"S", "Item yes1"}));
    clock.Advance(10);
  }
  EXPECT_EQ(dialogs.boxTexts(), Texts{kCannotSave});
  // After the failure the list, the move menu and the edit go back to what the file holds.
  EXPECT_EQ(shelfNames(), Texts{"S"});
  EXPECT_FALSE(edit->Visible());
  ASSERT_EQ(shelf->MoveMenu()->Count(), 1);
  EXPECT_EQ(folder.ShelfBytes(), kept);

  ClickShelf(0);
  const TVerticalItem& item = *shelf->ShelfList().GetItem(0);
  // A click on the chosen shelf's caption starts a rename.
  shelf->MouseMove(1 + item.Bounds().Left + 20, 1 + item.CaptionTop() + 1);
  shelf->Click();
  ASSERT_TRUE(edit->Visible());
  edit->SetText("A much longer shelf name");
  {
    FullDisk full(kept.size());
    // Enter ends the rename while writes fail, and the shelf's name goes back to "S".
    simulate::Key(*edit, VK_RETURN);
    clock.Advance(10);
  }
  EXPECT_EQ(dialogs.boxTexts(), (Texts{kCannotSave, kCannotSave}));
  EXPECT_EQ(shelfNames(), Texts{"S"});
  EXPECT_EQ(folder.ShelfBytes(), kept);
}

// The shelf file changed elsewhere while the widget showed it (a book that
// another view fetched and shelved): a change made in the widget then is
// not written over it, so the new book keeps its record and a book deleted
// keeps its package; the widget says so and shows what the file holds.
enum class Change { NewShelf, DeleteBook, MoveBook };

// Each parameter makes one change in the widget after the file was rewritten behind it.
class ChangedElsewhere : public Bookshelf, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangedElsewhere, AChangeInTheWidgetLeavesTheFileAsItIs) {
  // 书架文件已在别处改动：书架按文件重新显示，刚才的改动没有存下。
  const std::string changedElsewhere =
      "\xCA\xE9\xBC\xDC\xCE\xC4\xBC\xFE\xD2\xD1\xD4\xDA\xB1\xF0\xB4\xA6\xB8\xC4\xB6\xAF\xA3\xBA\xCA\xE9\xBC\xDC"
      "\xB0\xB4\xCE\xC4\xBC\xFE\xD6\xD8\xD0\xC2\xCF\xD4\xCA\xBE\xA3\xAC\xB8\xD5\xB2\xC5\xB5\xC4\xB8\xC4\xB6\xAF"
      "\xC3\xBB\xD3\xD0\xB4\xE6\xCF\xC2\xA1\xA3";
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  const std::string p1 = folder.Book("p1.zvk"), p2 = folder.Book("p2.zvk");
  folder.WriteShelf({"DS;C;1;", "FOne;;;;;" + p1 + ";1;", "DT;C;0;"});
  Open();
  // After loading, the file gains the book "Free" in S, so the widget's copy is stale.
  folder.WriteShelf({"DS;C;2;", "FOne;;;;;" + p1 + ";1;", "FFree;;;;;" + p2 + ";0;", "DT;C;0;"});
  const std::string changed = folder.ShelfBytes();
  switch (GetParam()) {
    case Change::NewShelf: shelfMenu->Items(kNewShelf).Click(); break;
    case Change::DeleteBook:
      ClickShelf(0);
      ClickBook(0);
      dialogs.boxAnswers = {IDYES};
      bookMenu->Items(kDelete).Click();
      break;
    case Change::MoveBook:
      ClickShelf(0);
      ClickBook(0);
      shelf->MoveMenu()->Items(1).Click();
      break;
  }
  clock.Advance(10);
  // The file keeps exactly the bytes written behind the widget.
  EXPECT_EQ(folder.ShelfBytes(), changed);
  ASSERT_FALSE(dialogs.boxTexts().empty());
  EXPECT_EQ(dialogs.boxTexts().back(), changedElsewhere);
  EXPECT_TRUE(fs::exists(paths::HostPath(p1)));
  ASSERT_EQ(shelf->ShelfList().Count(), 2);
  ClickShelf(0);
  // The widget now shows the file's content: S lists One and Free.
  EXPECT_EQ(Titles(), (Texts{"One", "Free"}));
}

// Each instantiation is named after its change, so a failure shows which change was tried.
INSTANTIATE_TEST_SUITE_P(Changes, ChangedElsewhere,
                         ::testing::Values(Change::NewShelf, Change::DeleteBook, Change::MoveBook),
                         [](const auto& info) {
                           switch (info.param) {
                             case Change::NewShelf: return "NewShelf";
                             case Change::DeleteBook: return "DeleteBook";
                             // MoveBook leaves the switch, and the return after it names it, so
                             // every case returns a name.
                             case Change::MoveBook: break;
                           }
                           return "MoveBook";
                         });

// The shelf-file model: the default shelf, entering downloaded books,
// shelf names, deleting shelves and books, moving, sound lists and kinds,
// and damaged files left as they were.
#include "pageobjects/shelf/virtualbooklist.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/sysutils.h"
#include "pageobjects/shelf/shelffixture.h"
#include "platform/dialogs.h"
#include "platform/fakes/fakedialogs.h"
#include "support/ended_writers.h"

namespace fs = std::filesystem;

namespace {

// Kept as a std::string so the expected lines below can be built with + around the default shelf's
// name.
const std::string kDefault = kDefaultShelfName;
// 系统默认书架，不能删除！
const std::string kRefused =
    "\xCF\xB5\xCD\xB3\xC4\xAC\xC8\xCF\xCA\xE9\xBC\xDC\xA3\xAC\xB2\xBB\xC4\xDC\xC9\xBE\xB3\xFD\xA3\xA1";
// 未知, 没有备注
const std::string kUnknown = "\xCE\xB4\xD6\xAA";
const std::string kNoRemark = "\xC3\xBB\xD3\xD0\xB1\xB8\xD7\xA2";
// Ten and eleven Chinese characters (一 repeated).
const std::string kTen = [] {
  std::string s;
  for (int i = 0; i < 10; ++i) s += "\xD2\xBB";
  return s;
}();
const std::string kEleven = kTen + "\xD2\xBB";

// Each test gets a fresh scratch folder and a dialog recorder that stands in for the dialog
// service while the fixture lives. The dialog recorder is declared before the scope that installs
// it, so it is built first and destroyed last.
class ShelfModel : public ::testing::Test {
protected:
  // A fresh model over the folder's shelf file, loaded.
  std::unique_ptr<TVirtualBookList> Load() {
    // FileName must be set before LoadFromFile, because a model without a name reads and writes
    // nothing.
    auto model = std::make_unique<TVirtualBookList>();
    model->FileName = folder.ShelfName();
    model->LoadFromFile();
    return model;
  }

  ShelfFolder folder;
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
};

}  // namespace

TEST_F(ShelfModel, MissingFileGivesTheDefaultShelfSavedAtOnce) {
  auto model = Load();
  ASSERT_EQ(model->Count(), 1);
  EXPECT_EQ(model->Shelf(0).Name, kDefault);
  const auto lines = folder.ShelfLines();
  ASSERT_EQ(lines.size(), 1u);
  // The default shelf line has a created stamp and a book count of 0.
  EXPECT_EQ(lines[0], "D" + kDefault + ";" + model->Shelf(0).Created + ";0;");
  // Each decoded character takes two bytes in the file, and CRLF adds two more. A 10-character
  // line therefore takes 22 bytes.
  EXPECT_EQ(folder.ShelfBytes().size(), 2 * lines[0].size() + 2);
  EXPECT_EQ(model->GetShelfNames(), kDefault + ";");

  TVirtualBookList unnamed;  // no file name: nothing read or written
  unnamed.LoadFromFile();
  unnamed.AddShelf("x");
  EXPECT_EQ(unnamed.Count(), 1);
}

TEST_F(ShelfModel, AddBookEntersTheLabelOnTheDefaultShelf) {
  const std::string book = folder.Book("t.zvk", {{"label.txt", "T\r\nA"}});
  // The default shelf is missing here, so AddBook appends it after Other, at index 1.
  folder.WriteShelf({"DOther;c;0;"});  // no default shelf yet
  auto model = Load();
  model->AddBook(book, 42);
  ASSERT_EQ(model->Count(), 2);
  EXPECT_EQ(model->Shelf(1).Name, kDefault);
  ASSERT_EQ(model->Shelf(1).Count(), 1);
  const TBook& added = *model->Shelf(1).Items(0);
  EXPECT_EQ(added.Kind, kUnknown);
  EXPECT_EQ(added.IssueDate, kUnknown);
  EXPECT_EQ(added.Remark, kNoRemark);
  EXPECT_FALSE(added.DownloadTime.empty());
  // The six fields are title, author, kind, issue date, download time and remark, joined by "<!>",
  // with stock texts for any the label lacks.
  EXPECT_EQ(model->AddedBookText,
            "T<!>A<!>" + kUnknown + "<!>" + kUnknown + "<!>" + added.DownloadTime + "<!>" + kNoRemark);

  // Saved: a new model finds it by id.
  std::string shelf;
  auto again = Load();
  PBook found = again->FindBookByID(42, shelf);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->PackagePath, book);
  EXPECT_EQ(shelf, kDefault);
}

TEST_F(ShelfModel, AddBookReadsFiveLabelLinesAsTheyAreOrDefaultsWithoutALabel) {
  // The label lines are taken untrimmed (" T " stays padded). The fifth line is the remark, and
  // the sixth line is ignored.
  const std::string full = folder.Book("full.zvk", {{"label.txt", " T \r\nA\r\nK\r\n2001\r\nR\r\nmore"}});
  const std::string bare = folder.Book("bare.zvk");
  auto model = Load();  // only the default shelf
  model->AddBook(full, 1);
  EXPECT_TRUE(model->AddedBookText.starts_with(" T <!>A<!>K<!>2001<!>"));
  EXPECT_TRUE(model->AddedBookText.ends_with("<!>R"));
  model->AddBook(bare, 2);
  EXPECT_TRUE(model->AddedBookText.starts_with(kUnknown + "<!>" + kUnknown));
  // A missing package adds nothing and leaves AddedBookText as the bare book set it, so it still
  // ends with the stock remark.
  model->AddBook(paths::AppDir() + "data\\none.zvk", 3);  // no such file: nothing
  EXPECT_EQ(model->Shelf(0).Count(), 2);
  EXPECT_TRUE(model->AddedBookText.ends_with(kNoRemark));
}

TEST_F(ShelfModel, ShelfNamesCompareWithoutCaseWhereTheyShould) {
  const std::string book = folder.Book("b.zvk");
  folder.WriteShelf({"DS1;c;1;", "FT;;;;;" + book + ";42;", "DS2;c;0;", "Ds3;c;0;"});
  auto model = Load();
  // ShelfExists compares names without case. GetBookList also finds "S1" through "s1", and each
  // book entry ends with "@@@".
  EXPECT_TRUE(model->ShelfExists("s3"));
  EXPECT_FALSE(model->ShelfExists("S4"));
  EXPECT_EQ(model->GetBookList("s1"), "T;;;;;" + book + ";42;@@@");
  EXPECT_EQ(model->GetBookList("none"), "");

  // GetOtherShelfNames takes the book id as text and replaces it in place with the names of the
  // other shelves, each followed by ";". An unknown id returns false and leaves the text as it
  // was. Text that is not a number throws.
  std::string text = "42";
  EXPECT_TRUE(model->GetOtherShelfNames(text));
  EXPECT_EQ(text, "S2;s3;");
  text = "43";
  EXPECT_FALSE(model->GetOtherShelfNames(text));
  EXPECT_EQ(text, "43");
  text = "x";
  EXPECT_THROW(model->GetOtherShelfNames(text), EConvertError);

  // The model keeps any name; the length rule belongs to the command.
  model->AddShelf(kTen);
  model->AddShelf(kEleven);
  auto again = Load();
  EXPECT_TRUE(again->ShelfExists(kTen));
  EXPECT_TRUE(again->ShelfExists(kEleven));
  // The count is five: S1, S2 and s3 from the file, plus the two added shelves.
  EXPECT_EQ(again->Count(), 5);
}

// A reader killed while it saved the shelf left its scratch file.
TEST_F(ShelfModel, SavingSweepsTheScratchFilesOfKilledWriters) {
  folder.WriteShelf({"D" + kDefault + ";c;0;"});
  // One scratch name follows the file's own case. The other is in upper case with a different
  // suffix. Both must be swept by the save that AddShelf does.
  const std::string scratch = "system/" + EndedWritersScratch("tryShell.shl");
  const std::string otherLetters = "system/" + EndedWritersScratch("TRYSHELL.SHL", "zz99ZZ");
  folder.write(scratch, "scratch");
  folder.write(otherLetters, "scratch");
  // A backup that the person made is no scratch file.
  folder.write("system/tryShell.shl.backup", "mine");
  auto model = Load();
  model->AddShelf("x");
  EXPECT_FALSE(fs::exists(folder.path() / scratch));
  EXPECT_FALSE(fs::exists(folder.path() / otherLetters));
  EXPECT_TRUE(fs::exists(folder.path() / "system/tryShell.shl.backup"));
  EXPECT_TRUE(Load()->ShelfExists("x"));
}

TEST_F(ShelfModel, DeleteShelfRefusesTheDefaultAndAsksFirst) {
  const std::string book = folder.Book("b.zvk");
  folder.WriteShelf({"D" + kDefault + ";c;0;", "DS;c;1;", "FT;;;;;" + book + ";1;"});
  auto model = Load();
  // DeleteShelf drops the first character and reads the name up to ";". Naming the default shelf
  // is refused with a message box and asks nothing.
  EXPECT_FALSE(model->DeleteShelf("x" + kDefault + ";"));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kRefused});
  EXPECT_FALSE(model->DeleteShelf("xS"));  // no ";": no name
  EXPECT_FALSE(model->DeleteShelf("xNone;"));
  dialogs.boxAnswers = {IDNO, IDYES};
  // The name "s " is trimmed and matched without case to S. The first answer, No, keeps both
  // shelves, and the second answer, Yes, deletes.
  EXPECT_FALSE(model->DeleteShelf("Ds ;more"));
  EXPECT_EQ(model->Count(), 2);
  EXPECT_TRUE(model->DeleteShelf("Ds ;more"));
  EXPECT_EQ(dialogs.calls.back().caption, "\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xDC");  // 删除书架
  // The question names the shelf as it is stored: 删除书架“S”？
  EXPECT_TRUE(dialogs.calls.back().text.starts_with("\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xDC\xA1\xB0S\xA1\xB1\xA3\xBF"));
  // The deletion is already on disk, because DeleteShelf saved it itself.
  EXPECT_EQ(Load()->Count(), 1);
  EXPECT_TRUE(fs::exists(paths::HostPath(book)));  // the package stays
}

TEST_F(ShelfModel, DeletingABookAsksOnceAndRemovesItsPackage) {
  const std::string b1 = folder.Book("b1.zvk"), b2 = folder.Book("b2.zvk");
  // Two shelves of one name: the question still comes once.
  folder.WriteShelf({"DS;c;1;", "FT1;;;;;" + b1 + ";1;", "DS;c;1;", "FT2;;;;;" + b2 + ";2;"});
  auto model = Load();
  dialogs.boxAnswers = {IDNO};
  // Declining the question leaves book 1 in place.
  EXPECT_FALSE(model->DeleteBookAsk(1));
  EXPECT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].text,
            "T1\xBD\xAB\xB1\xBB\xC9\xBE\xB3\xFD\xA3\xAC\xC4\xE3\xC8\xB7\xC8\xCF\xC2\xF0\xA3\xBF");
  dialogs.boxAnswers = {IDYES};
  EXPECT_TRUE(model->DeleteBookAsk(1));
  // DeleteBook removes the book without asking. A second call with the same id finds nothing and
  // returns false.
  EXPECT_TRUE(model->DeleteBook(2));
  EXPECT_FALSE(model->DeleteBook(2));
  EXPECT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(folder.ShelfLines().size(), 4u);  // the caller saves
  // The packages go once the saved file no longer lists their books.
  EXPECT_TRUE(fs::exists(paths::HostPath(b1)));
  EXPECT_TRUE(fs::exists(paths::HostPath(b2)));
  // The save that drops the books from the file also removes their packages, leaving data/ empty.
  model->SaveToFile();
  EXPECT_EQ(folder.DataFiles(), std::set<std::string>{});
}

TEST_F(ShelfModel, MoveBookNeedsBothShelvesByExactName) {
  const std::string book = folder.Book("b.zvk");
  folder.WriteShelf({"DA;c;1;", "FT;;;;;" + book + ";7;", "DB;c;0;"});
  auto model = Load();
  std::string shelf;
  const TBook& moving = *model->FindBookByID(7, shelf);
  // Both shelf names must match exactly in case, or nothing moves.
  EXPECT_FALSE(model->MoveBook(moving, "A", "b"));
  EXPECT_FALSE(model->MoveBook(moving, "a", "B"));
  EXPECT_EQ(model->Shelf(0).Count(), 1);
  EXPECT_TRUE(model->MoveBook(moving, "A", "B"));
  EXPECT_EQ(model->Shelf(0).Count(), 0);
  EXPECT_EQ(model->Shelf(1).Items(0)->BookID, 7);
  model->SaveToFile();
  model->FindBookByID(7, shelf);
  EXPECT_EQ(shelf, "B");
}

TEST_F(ShelfModel, SoundListsAndKinds) {
  const std::string music = folder.Book("m.zvk", {{"i-Music.txt", " a \r\n\r\nb"}, {"i-Listen.txt", "c"}});
  const std::string listen = folder.Book("l.zvk", {{"i-Listen.txt", "  \r\n "}});
  const std::string empty = folder.Book("e.zvk", {{"i-Listen.txt", ""}});
  const std::string plain = folder.Book("p.zvk");
  const std::string gone = folder.Book("g.zvk");
  folder.WriteShelf({"DS;c;5;", "FM;;;;;" + music + ";1;", "FL;;;;;" + listen + ";2;", "FE;;;;;" + empty + ";3;",
                     "FP;;;;;" + plain + ";4;", "FG;;;;;" + gone + ";5;"});
  auto model = Load();
  // The package is removed after loading, so the record for id 5 remains while its package is
  // gone.
  fs::remove(paths::HostPath(gone));
  struct Case {
    int id, kind;
    std::string sounds;
  };
  // The kind is 1 when there is an i-Music list, even if i-Listen is also present. It is 2 for an
  // i-Listen list alone, 0 for neither, and -1 for a missing package or an unknown id. A sound
  // list is the count of non-blank trimmed lines, the title, the path and then each line, all
  // ended by "|". For example, " a \r\n\r\nb" gives "2|M|path|a|b|". A file with no lines gives
  // "".
  const Case cases[] = {
      {1, 1, "2|M|" + music + "|a|b|"},
      {2, 2, "0|L|" + listen + "|"},  // blank lines only
      {3, 2, ""},                     // no lines at all
      {4, 0, ""},
      {5, -1, ""},  // the package went
      {9, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model->GetBookKind(c.id), c.kind) << c.id;
    EXPECT_EQ(model->GetSoundList(c.id), c.sounds) << c.id;
  }
}

TEST_F(ShelfModel, DamagedShelfFileIsNeverWrittenOver) {
  const std::string book = folder.Book("b.zvk");
  // A book line before any shelf makes the whole file unreadable. No shelf is loaded, and no later
  // change or save writes the file.
  folder.WriteShelf({"Fnot a shelf;", "DS;c;0;"});
  const std::string damaged = folder.ShelfBytes();
  auto model = Load();
  EXPECT_EQ(model->Count(), 0);
  model->AddShelf("New");
  model->AddBook(book, 1);
  model->SaveToFile();
  EXPECT_EQ(folder.ShelfBytes(), damaged);

  // The count "zz" throws after the first shelf has already loaded, leaving one shelf. The later
  // AddShelf still writes nothing.
  folder.WriteShelf({"DS;c;0;", "DT;c;zz;"});
  const std::string unreadable = folder.ShelfBytes();
  TVirtualBookList partial;
  partial.FileName = folder.ShelfName();
  EXPECT_THROW(partial.LoadFromFile(), EConvertError);
  EXPECT_EQ(partial.Count(), 1);
  partial.AddShelf("New");
  EXPECT_EQ(folder.ShelfBytes(), unreadable);

  // Saving a model with no shelves leaves the file as it is.
  TVirtualBookList empty;  // no shelves: the file is left as it is
  empty.FileName = folder.ShelfName();
  empty.SaveToFile();
  EXPECT_EQ(folder.ShelfBytes(), unreadable);
}

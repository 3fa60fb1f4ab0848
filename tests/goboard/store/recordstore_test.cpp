// The local record store: the save dialog, the open and delete dialog and
// the index they keep, driven as a person uses them.
#include "goboard/store/recordstore.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/streams.h"
#include "base/workcount.h"
#include "goboard/print/printqipu.h"
#include "goboard/record/qipu.h"
#include "platform/controls/formchrome.h"
#include "platform/controls/keycodes.h"
#include "platform/controls/simulatedinput.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/printer.h"
#include "support/ended_writers.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Facts = std::vector<std::string>;

// "希望打开的棋谱不存在"
const std::string kMissing = "\xCF\xA3\xCD\xFB\xB4\xF2\xBF\xAA\xB5\xC4\xC6\xE5\xC6\xD7\xB2\xBB\xB4\xE6\xD4\xDA";
// "无法保存棋谱：数据文件夹不能写入，棋谱没有存下。"
const std::string kCannotSave =
    "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xC6\xE5\xC6\xD7\xA3\xBA\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE\xBC\xD0\xB2\xBB"
    "\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xAC\xC6\xE5\xC6\xD7\xC3\xBB\xD3\xD0\xB4\xE6\xCF\xC2\xA1\xA3";
// A record file of board size, date, white and black only.
std::string RecordText(const std::string& date, const std::string& white) {
  return "19\r\n" + date + "\r\n" + white + "\r\nBlack\r\n";
}

TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

struct RecordStoreTest : ::testing::Test {
  RecordStoreTest() {
    store.Form7().Show();
    store.Form19().Show();
  }

  fs::path Data(const std::string& name) const { return install.path() / "data" / name; }
  std::string Index() const { return ReadFileBytes(Data("indexFile.idx")); }
  std::string Root() const { return paths::AppDir(); }

  // Fills in the seven facts and presses OK.
  void Save(const Facts& facts = {"d", "w", "b", "r", "g", "c", "x"}) {
    TEdit* boxes[] = {&form7.Edit1, &form7.Edit2, &form7.Edit3, &form7.Edit4, &form7.Edit5, &form7.Edit6, &form7.Edit7};
    for (int i = 0; i < 7; ++i) boxes[i]->SetText(facts[i]);
    simulate::Click(form7.BitBtn1, {5, 5});
  }
  // Lists the index, selects a row and presses a button of the open dialog.
  void Press(TButton& button, int row) {
    form19.FillList();
    form19.ListView1.SetItemIndex(row);
    simulate::Click(button, {5, 5});
  }

  TempFolder install;
  paths::ScopedExeDir exeDir{install.path()};
  RecordingDialogs dialogs;
  ScopedService<DialogService> quiet{dialogs};
  RecordStore store;
  TForm7& form7 = store.Form7();
  TForm19& form19 = store.Form19();
};

}  // namespace

TEST_F(RecordStoreTest, FirstSaveInAnEmptyInstallMakesTheFolderTheIndexAndRecordOne) {
  ASSERT_FALSE(fs::exists(install.path() / "data"));
  Save({"", "W", "B", "", "Game", "", "B+R"});
  EXPECT_EQ(form7.ModalResult(), mrOk);
  EXPECT_EQ(Index(), " $W$B$ $Game$ $B+R$Edit8$" + Root() + "data\\1.WVN\r\n");
  EXPECT_EQ(form7.SavedInfo, " $W$B$ $Game$ $B+R$");
  EXPECT_EQ(form7.SavedPath, Data("1.WVN"));
  EXPECT_TRUE(fs::is_regular_file(Data("1.WVN")));
  // Empty boxes show the blank that was saved.
  EXPECT_EQ(form7.Edit1.Text(), " ");
  EXPECT_EQ(form7.Edit4.Text(), " ");
}

TEST_F(RecordStoreTest, DollarsAndLineBreaksInFactsCannotShiftTheFields) {
  Save({"a$b", "x\r\ny", "B", "R", "G", "C", "$"});
  EXPECT_EQ(Index(),
            "a\xA1\xE7"
            "b$x  y$B$R$G$C$\xA1\xE7$Edit8$" +
                Root() + "data\\1.WVN\r\n");
  EXPECT_EQ(form7.Edit1.Text(),
            "a\xA1\xE7"
            "b");
  EXPECT_EQ(RecordIndex::Field(form7.SavedInfo, 7), "\xA1\xE7");
}

TEST_F(RecordStoreTest, NewRecordsTakeTheHighestNumberInUsePlusOneAndNeverOverwrite) {
  for (int i = 0; i < 3; ++i) Save();
  EXPECT_EQ(form7.SavedPath, Data("3.WVN"));
  Save();
  EXPECT_EQ(form7.SavedPath, Data("4.WVN"));

  // Deleting the first record leaves three lines; the next is still 5.
  WriteFileBytes(Data("4.WVN"), "fourth");
  Press(form19.BitBtn2, 0);
  Save();
  EXPECT_EQ(form7.SavedPath, Data("5.WVN"));
  EXPECT_EQ(ReadFileBytes(Data("4.WVN")), "fourth");

  // A record file that no line lists is in use too.
  WriteFileBytes(Data("9.wvn"), RecordText("stray", "w"));
  Save();
  EXPECT_EQ(form7.SavedPath, Data("10.WVN"));
  EXPECT_EQ(ReadFileBytes(Data("9.wvn")), RecordText("stray", "w"));
}

TEST_F(RecordStoreTest, PastTheLargestNumberANewRecordTakesTheLowestFreeOne) {
  Save();
  Save();
  // Planted by other hands: the largest number, and a record of ten digits
  // from before that a line names.
  WriteFileBytes(Data("999999999.WVN"), RecordText("planted", "w"));
  WriteFileBytes(Data("1000000000.WVN"), RecordText("long", "w"));
  WriteFileBytes(Data("indexFile.idx"), Index() + "long$w$b$r$g$c$x$Edit8$" + Root() + "data\\1000000000.WVN\r\n");
  Save();
  EXPECT_EQ(form7.SavedPath, Data("3.WVN"));
  fs::remove(Data("1.WVN"));
  Press(form19.BitBtn2, 0);  // its line goes too
  Save();
  EXPECT_EQ(form7.SavedPath, Data("1.WVN"));
  EXPECT_EQ(ReadFileBytes(Data("999999999.WVN")), RecordText("planted", "w"));

  // The record of ten digits opens and deletes like any other.
  form19.FillList();
  int row = -1;
  for (int i = 0; i < form19.ListView1.ItemCount(); ++i)
    if (form19.ListView1.SubItem(i, 0) == "long") row = i;
  ASSERT_GE(row, 0);
  Press(form19.BitBtn1, row);
  EXPECT_EQ(form19.ChosenPath, Data("1000000000.WVN"));
  Press(form19.BitBtn2, row);
  EXPECT_FALSE(fs::exists(Data("1000000000.WVN")));
  EXPECT_EQ(Index().find("1000000000"), std::string::npos);
}

// A save killed after its record file was made, but before the index
// named it, leaves the file without a line and, maybe, the index's scratch
// file.
TEST_F(RecordStoreTest, TheNextOpenListsRecordsThatNoLineNamesAndTheNextSaveSweepsScratchFiles) {
  Save({"first", "w", "b", "r", "g", "c", "x"});
  WriteFileBytes(Data("12.WVN"), RecordText("2024$1", "Wang"));
  WriteFileBytes(Data("3.wvn"), RecordText("2023", ""));
  WriteFileBytes(Data("5.WVN"), "not a record");
  WriteFileBytes(Data("6.WVN"), "");  // made for a save that never wrote it
  const std::string scratch = EndedWritersScratch("indexFile.idx"), otherFiles = EndedWritersScratch("notes.txt");
  WriteFileBytes(Data(scratch), "scratch");
  WriteFileBytes(Data(otherFiles), "another file's");
  // A backup that the person made is no scratch file.
  WriteFileBytes(Data("indexFile.idx.backup"), "mine");
  fs::create_directory(Data("7.WVN"));

  form19.FillList();
  ASSERT_EQ(form19.ListView1.ItemCount(), 3);
  EXPECT_EQ(Index(), "first$w$b$r$g$c$x$Edit8$" + Root() + "data\\1.WVN\r\n" +  //
                         "2023$ $Black$ $ $ $ $Edit8$" + Root() + "data\\3.wvn\r\n" +
                         "2024\xA1\xE7"
                         "1$Wang$Black$ $ $ $ $Edit8$" +
                         Root() + "data\\12.WVN\r\n");
  EXPECT_EQ(ReadFileBytes(Data("5.WVN.unreadable")), "not a record");
  EXPECT_FALSE(fs::exists(Data("5.WVN")));
  EXPECT_FALSE(fs::exists(Data("6.WVN")));
  EXPECT_FALSE(fs::exists(Data(scratch)));
  EXPECT_TRUE(fs::exists(Data(otherFiles)));
  EXPECT_TRUE(fs::exists(Data("indexFile.idx.backup")));
  Press(form19.BitBtn1, 2);
  EXPECT_EQ(form19.ChosenPath, Data("12.WVN"));

  // The record set aside keeps its number; the next is above the highest.
  Save();
  EXPECT_EQ(form7.SavedPath, Data("13.WVN"));
  for (int row : {3, 2, 1}) Press(form19.BitBtn2, row);
  const std::string later = EndedWritersScratch("indexFile.idx", "Zz99zz");
  WriteFileBytes(Data(later), "scratch");
  Press(form19.BitBtn2, 0);
  EXPECT_FALSE(fs::exists(Data("indexFile.idx")));
  EXPECT_FALSE(fs::exists(Data(later)));
  EXPECT_TRUE(fs::exists(Data("5.WVN.unreadable")));
}

TEST(RecordStore, EachDialogIsMadeWhenFirstAskedForAndKept) {
  const std::uint64_t made = ThreadWorkCount().ControlsMade;
  RecordStore store;
  EXPECT_EQ(ThreadWorkCount().ControlsMade, made);
  TForm7& save = store.Form7();
  const std::uint64_t withSave = ThreadWorkCount().ControlsMade;
  EXPECT_GT(withSave, made);
  EXPECT_EQ(&store.Form7(), &save);
  EXPECT_EQ(ThreadWorkCount().ControlsMade, withSave);
}

// Enter in any box of the save dialog presses OK.
TEST_F(RecordStoreTest, EnterInABoxSavesAsOKDoes) {
  form7.SetInfo(" $W$B$ $Game$ $B+R$");
  simulate::Key(form7.Edit5, VK_RETURN);
  EXPECT_EQ(form7.ModalResult(), mrOk);
  EXPECT_EQ(form7.SavedPath, Data("1.WVN"));
  EXPECT_TRUE(fs::is_regular_file(Data("1.WVN")));
}

TEST_F(RecordStoreTest, CancelSavesNothing) {
  form7.SavedInfo = "old";
  simulate::Click(form7.BitBtn2, {5, 5});
  EXPECT_EQ(form7.ModalResult(), mrCancel);
  EXPECT_EQ(form7.SavedInfo, "");
  EXPECT_FALSE(fs::exists(Data("indexFile.idx")));
}

TEST_F(RecordStoreTest, ASaveThatCannotWriteSaysSoKeepsTheDialogAndLeavesNoRecord) {
  fs::create_directories(Data("indexFile.idx"));  // a folder where the index should be
  Save();
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kCannotSave});
  EXPECT_EQ(form7.ModalResult(), mrNone);
  EXPECT_EQ(form7.SavedInfo, "");
  EXPECT_FALSE(fs::exists(Data("1.WVN")));

  // No record file can be made where data\ is a file.
  fs::remove_all(install.path() / "data");
  WriteFileBytes(install.path() / "data", "a file");
  Save();
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>(2, kCannotSave));
  EXPECT_EQ(form7.ModalResult(), mrNone);
}

TEST_F(RecordStoreTest, TheRecordIsWrittenBeforeTheIndexNamesItAndAFailedWriteLeavesNoLine) {
  Save();
  std::string indexSeenByTheWrite;
  form7.WriteRecord = [&](const std::string& info, const fs::path& file) {
    indexSeenByTheWrite = Index();
    WriteFileBytes(file, "record of " + info);
  };
  Save({"d", "w", "b", "r", "g", "c", "second"});
  EXPECT_EQ(indexSeenByTheWrite.find("2.WVN"), std::string::npos) << indexSeenByTheWrite;
  EXPECT_EQ(ReadFileBytes(Data("2.WVN")), "record of d$w$b$r$g$c$second$");
  EXPECT_NE(Index().find("2.WVN"), std::string::npos);

  // A record that cannot be written (a full disk) is not indexed.
  const std::string before = Index();
  form7.SetModalResult(mrNone);
  form7.WriteRecord = [](const std::string&, const fs::path&) { throw EStreamError("Stream write error"); };
  Save();
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kCannotSave});
  EXPECT_EQ(form7.ModalResult(), mrNone);
  EXPECT_EQ(Index(), before);
  EXPECT_FALSE(fs::exists(Data("3.WVN")));
}

TEST_F(RecordStoreTest, TheOpenDialogListsTheIndexInItsColumns) {
  Save({"2024", "Wang", "Li", "remark", "Final", "Zhou", "W+2"});
  Save();
  form19.FillList();
  TListView& list = form19.ListView1;
  ASSERT_EQ(list.ItemCount(), 2);
  EXPECT_EQ(list.ColumnCount(), 8);
  EXPECT_EQ(list.ColumnCaption(4), "\xB6\xD4\xBE\xD6\xC3\xFB");  // 对局名
  EXPECT_EQ(list.ColumnWidth(7), 160);
  EXPECT_EQ(list.ItemCaption(1), "2");
  std::vector<std::string> row;
  for (int i = 0; i < 7; ++i) row.push_back(list.SubItem(0, i));
  EXPECT_EQ(row, (std::vector<std::string>{"2024", "Wang", "Li", "Final", "W+2", "Zhou", "remark"}));
}

TEST_F(RecordStoreTest, TheOpenDialogStaysOnTopWithAFixedFrameAroundItsClientArea) {
  EXPECT_EQ(form19.Caption(), "\xB4\xF2\xBF\xAA\xC6\xE5\xC6\xD7");  // 打开棋谱
  EXPECT_EQ(form19.BorderStyle(), bsSingle);
  EXPECT_TRUE(StayOnTop(form19));
  EXPECT_EQ(std::make_pair(form19.ClientWidth(), form19.ClientHeight()), std::make_pair(639, 383));
}

TEST_F(RecordStoreTest, OpeningARowChoosesItsRecordByButtonOrDoubleClick) {
  Save();
  Save();
  Press(form19.BitBtn1, 1);
  EXPECT_EQ(form19.ModalResult(), mrOk);
  EXPECT_EQ(form19.ChosenPath, Data("2.WVN"));

  form19.FillList();
  simulate::DoubleClick(form19.ListView1, Middle(form19.ListView1.ItemRect(0)));
  EXPECT_EQ(form19.ChosenPath, Data("1.WVN"));

  // Without a selected row nothing happens.
  form19.FillList();
  form19.SetModalResult(mrNone);
  simulate::Click(form19.BitBtn1, {5, 5});
  EXPECT_EQ(form19.ModalResult(), mrNone);
  EXPECT_TRUE(dialogs.boxTexts().empty());
}

TEST_F(RecordStoreTest, OpeningAMissingRecordSaysSoDropsTheRowAndCancelsButKeepsTheIndex) {
  Save();
  Save();
  fs::remove(Data("1.WVN"));
  const std::string index = Index();
  Press(form19.BitBtn1, 0);
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kMissing});
  EXPECT_EQ(form19.ModalResult(), mrCancel);
  EXPECT_EQ(form19.ListView1.ItemCount(), 1);
  EXPECT_EQ(Index(), index);
}

TEST_F(RecordStoreTest, DeletingAsksThenRemovesTheRecordAndItsLineAndTheLastDeletionTheIndex) {
  for (int i = 0; i < 3; ++i) Save({std::to_string(i), "w", "b", "r", "g", "c", "x"});
  // The question names the record: its game name, else its players, else
  // its row; "no" keeps it.
  const std::string deleteRecord = "\xC9\xBE\xB3\xFD\xC6\xE5\xC6\xD7";  // 删除棋谱
  const struct {
    Facts facts;
    std::string named;
  } asked[] = {
      {{"d", "w", "b", "r", "Final", "c", "x"}, "Final"},
      {{"d", "Alice", "Bob", "r", "", "c", "x"}, "Alice - Bob"},
      {{"d", "", "", "r", "", "c", "x"}, "4"},
  };
  for (const auto& a : asked) {
    Save(a.facts);
    dialogs.boxAnswers = {IDNO};
    Press(form19.BitBtn2, 3);
    // 删除棋谱“name”？
    EXPECT_EQ(dialogs.calls.back().text, deleteRecord + "\xA1\xB0" + a.named + "\xA1\xB1\xA3\xBF");
    EXPECT_EQ(dialogs.calls.back().caption, deleteRecord);
    EXPECT_TRUE(fs::exists(Data("4.WVN"))) << a.named;
    EXPECT_EQ(form19.ListView1.ItemCount(), 4);
    Press(form19.BitBtn2, 3);
    EXPECT_FALSE(fs::exists(Data("4.WVN"))) << a.named;
  }
  Press(form19.BitBtn2, 1);
  EXPECT_FALSE(fs::exists(Data("2.WVN")));
  EXPECT_TRUE(fs::exists(Data("1.WVN")));
  EXPECT_EQ(Index(),
            "0$w$b$r$g$c$x$Edit8$" + Root() + "data\\1.WVN\r\n" + "2$w$b$r$g$c$x$Edit8$" + Root() + "data\\3.WVN\r\n");
  ASSERT_EQ(form19.ListView1.ItemCount(), 2);
  EXPECT_EQ(form19.ListView1.ItemCaption(1), "2");
  EXPECT_EQ(form19.ListView1.SubItem(1, 0), "2");

  // Deleting, said yes to, down to the last row.
  form19.ListView1.SetItemIndex(0);
  simulate::Click(form19.BitBtn2, {5, 5});
  form19.ListView1.SetItemIndex(0);
  simulate::Click(form19.BitBtn2, {5, 5});
  EXPECT_EQ(form19.ListView1.ItemCount(), 0);
  EXPECT_FALSE(fs::exists(Data("indexFile.idx")));
  EXPECT_FALSE(fs::exists(Data("3.WVN")));
}

TEST_F(RecordStoreTest, RecordsAreFoundByTheirNumberInsideTheDataFolderOnly) {
  const fs::path victim = install.write("victim.WVN", "keep");
  install.write("data/7.WVN", "moved");
  fs::create_symlink(victim, Data("8.WVN"));
  const std::string otherFacts = "d$w$b$r$g$c$x$Edit8$";
  install.write("data/indexFile.idx", otherFacts + paths::SystemPath(victim) + "\r\n" +       // not "<digits>.WVN"
                                          otherFacts + "C:\\old\\install\\data\\7.WVN\r\n" +  // a moved install
                                          otherFacts + Root() + "data\\..\\8.WVN\r\n");       // leads outside

  Press(form19.BitBtn1, 1);
  EXPECT_EQ(form19.ChosenPath, Data("7.WVN"));
  for (int row : {0, 2}) {
    Press(form19.BitBtn1, row);
    EXPECT_EQ(form19.ModalResult(), mrCancel) << row;
  }
  EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{kMissing, kMissing}));

  // Deleting such rows drops their lines and no file outside.
  Press(form19.BitBtn2, 2);
  Press(form19.BitBtn2, 0);
  EXPECT_EQ(ReadFileBytes(victim), "keep");
  EXPECT_EQ(Index(), otherFacts + "C:\\old\\install\\data\\7.WVN\r\n");
}

TEST_F(RecordStoreTest, ASavedRecordReopensAndPrintsToAPdf) {
  TQipu record;
  record.LoadFromText("19\r\n2023\r\nWang\r\nLi\r\n\r\nFinal\r\n\r\n7.5\r\n0\r\n0\r\nB+R\r\nB[QD];W[DC];\r\n");
  simulate::Later([&] {
    EXPECT_TRUE(form7.Modal());
    EXPECT_EQ(form7.Edit2.Text(), "Wang");
    EXPECT_EQ(form7.Edit7.Text(), "B+R");
    form7.Edit1.SetText("2024");
    simulate::Click(form7.BitBtn1, {5, 5});
  });
  const auto saved = store.AskSave(record.GetInfo(), [&](const std::string& info, const fs::path& file) {
    EXPECT_EQ(info, "2024$Wang$Li$ $Final$ $B+R$");
    record.GameDate = "2024";
    ASSERT_TRUE(record.SaveToFile(file));
  });
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Info, "2024$Wang$Li$ $Final$ $B+R$");
  EXPECT_EQ(saved->Path, Data("1.WVN"));

  simulate::Later([&] {
    form19.ListView1.SetItemIndex(0);
    simulate::Click(form19.BitBtn1, {5, 5});
  });
  const auto chosen = store.AskOpen();
  ASSERT_EQ(chosen, saved->Path);
  TQipu reopened;
  reopened.LoadFromFile(*chosen);
  EXPECT_EQ(reopened.FileText(), record.FileText());

  const fs::path pdf = install.path() / "record.pdf";
  auto printer = MakePdfPrinter(pdf);
  ScopedService<PrintTarget> usePdf(*printer);
  TPrintQipu print;
  print.LoadText(reopened.RecordText());
  print.Print();
  EXPECT_TRUE(ReadFileBytes(pdf).starts_with("%PDF"));

  // Cancelled dialogs choose nothing and leave no record file.
  simulate::Later([&] { simulate::Click(form7.BitBtn2, {5, 5}); });
  EXPECT_EQ(store.AskSave(record.GetInfo(), [](const std::string&, const fs::path&) { FAIL(); }), std::nullopt);
  simulate::Later([&] { simulate::Click(form19.BitBtn3, {5, 5}); });
  EXPECT_EQ(store.AskOpen(), std::nullopt);
  EXPECT_FALSE(fs::exists(Data("2.WVN")));
}

// The page board's save, open and print with the reader's record dialogs:
// the local record store's dialogs, worked as a person works them, and a
// PDF print target.
#include "pageobjects/board/storerecorddialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/streams.h"
#include "pageobjects/board/newboardclass.h"
#include "pageobjects/board/record_texts.h"
#include "pageobjects/board/xmlboard.h"
#include "platform/controls/simulatedinput.h"
#include "platform/printer.h"
#include "support/temp_folder.h"

namespace {

const std::filesystem::path kBook = GOREADER_START_BOOK;

void Load(TXMLBoard& object, const std::string& record) {
  TMemoryStream stream(record);
  object.LoadFromStream(stream);
}

}  // namespace

TEST(StoreRecordDialogs, TheSampleRecordIsSavedReopenedAndPrintedToAPdf) {
  TempInstall install;
  StoreRecordDialogs dialogs;
  ScopedService<RecordDialogs> useDialogs(dialogs);
  const std::filesystem::path pdf = install.path() / "record.pdf";
  auto printer = MakePdfPrinter(pdf);
  ScopedService<PrintTarget> usePdf(*printer);

  // A board with the save, open and print buttons, showing the start
  // book's commented record.
  TXMLBoard object;
  object.Name = "b1";
  object.SetWidth(541);
  object.SetXType(4);
  Load(object, ReadFileBytes(kBook / "opening.wvn"));
  TNewBoardClass& page = object.NewBoard();

  TForm7& form7 = dialogs.Store.Form7();
  simulate::Later([&] {
    EXPECT_EQ(form7.Edit1.Text(), "2024-05-01");
    form7.Edit1.SetText("2024-06-01");
    simulate::Click(form7.BitBtn1, {5, 5});
  });
  page.ButtonCommand("B 13");
  const std::string saved = object.GetQipuText();
  EXPECT_TRUE(ReadFileBytes(install.path() / "data" / "1.WVN").starts_with("19\r\n2024-06-01\r\n"));

  Load(object, RecordText("B[CC];"));
  TForm19& form19 = dialogs.Store.Form19();
  simulate::Later([&] {
    form19.ListView1.SetItemIndex(0);
    simulate::Click(form19.BitBtn1, {5, 5});
  });
  page.ButtonCommand("B 39");
  EXPECT_EQ(object.GetQipuText(), saved);

  object.CallMethod("PRINTOUT", "");
  EXPECT_TRUE(ReadFileBytes(pdf).starts_with("%PDF"));
}

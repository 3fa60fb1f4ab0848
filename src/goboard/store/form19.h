#pragma once
// The open dialog of the local record store ("打开棋谱"): it lists the
// index, opens the record of the selected row or deletes it with its
// file. The page board calls FillList before each showing and, after OK,
// loads the record file ChosenPath.
#include <filesystem>

#include "goboard/store/recordindex.h"
#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/listview.h"

class TForm19 : public TForm {
public:
  static constexpr int kClientWidth = 639;
  static constexpr int kClientHeight = 383;

  TForm19();

  TGroupBox GroupBox1;
  // Row number, date, white, black, game name, result, commentator,
  // remarks.
  TListView ListView1;
  TButton BitBtn1;  // open
  TButton BitBtn2;  // delete
  TButton BitBtn3;  // close

  // After OK: the record file to open.
  std::filesystem::path ChosenPath;

  // Reads the index again and lists it, one row per line.
  void FillList();

  // Open: with a row selected whose record file exists, the dialog closes
  // with OK. A missing file is reported, its row leaves the list (the
  // index keeps its line, so that it can still be deleted) and the
  // dialog closes with Cancel.
  void ListView1DblClick();
  void BitBtn1Click() { ListView1DblClick(); }
  // Delete, after the question "删除棋谱“name”？" is answered yes: the
  // selected row's record file and its index line go; an index without
  // lines is deleted.
  void BitBtn2Click();
  // Close: the dialog closes with Cancel.
  void BitBtn3Click() { SetModalResult(mrCancel); }

private:
  void Renumber();

  RecordIndex index_;
};

#pragma once
// The save dialog of the local record store ("本地保存棋谱"): the person
// fills in the game's facts, and OK gives the record a new file in the
// data\ folder and a line in the index. The page board fills the boxes from its
// record and shows the dialog modally; on OK, WriteRecord writes its record
// with the dialog's facts to the new file before the index names it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"

class TForm7 : public TForm {
public:
  TForm7();

  TLabel Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
  // Date, white, black, remarks, game name, commentator, result; the
  // hidden save number box keeps its first text.
  TEdit Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8;
  TButton BitBtn1;  // OK
  TButton BitBtn2;  // Cancel

  // After OK: the seven facts, each followed by "$"; empty after Cancel.
  std::string SavedInfo;
  // After OK: the record file, written.
  std::filesystem::path SavedPath;
  // Writes the record with the facts (each followed by "$") to the new
  // file; an error it throws is shown and nothing is saved.
  std::function<void(const std::string& info, const std::filesystem::path& file)> WriteRecord;

  // Puts the seven facts of an info text ("date$white$black$remarks$game$
  // commentator$result$") into Edit1 to Edit7.
  void SetInfo(std::string_view info);

  // OK (also Enter in a box): empty boxes get one blank, the facts go to SavedInfo, the record
  // file is chosen and written, then the index line added; the dialog
  // closes with OK.
  // When the store cannot be written the error is shown and the dialog
  // stays open.
  void BitBtn1Click();
  // Cancel: SavedInfo is emptied and the dialog closes with Cancel.
  void BitBtn2Click();

private:
  TEdit* facts_[7];
};

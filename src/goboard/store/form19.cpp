/*
 * Builds the open dialog's controls from two tables, lists the record index loaded by FillList,
 * and acts on the selected row through index_, which holds the lines in list order. Opening checks
 * the row's record file on disk and reports ChosenPath through the modal result. Deleting asks
 * first, removes the file, saves the shortened index and renumbers the list. Both handlers rely on
 * index_ and ListView1 sharing row numbers, so each removal drops the same row from both.
 */
#include "goboard/store/form19.h"

#include <string>
#include <string_view>
#include <system_error>

#include "base/sysutils.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"

namespace {

// "宋体", 12 pixels.
const TFont kDialogFont{"\xCB\xCE\xCC\xE5", 9};

// "希望打开的棋谱不存在"
constexpr char kMissingRecord[] = "\xCF\xA3\xCD\xFB\xB4\xF2\xBF\xAA\xB5\xC4\xC6\xE5\xC6\xD7\xB2\xBB\xB4\xE6\xD4\xDA";
// "删除棋谱", the delete button's caption and the question's title
constexpr char kDeleteRecord[] = "\xC9\xBE\xB3\xFD\xC6\xE5\xC6\xD7";
// The question's quotes and question mark: “ ” ？
constexpr char kOpenQuote[] = "\xA1\xB0";
constexpr char kCloseQuote[] = "\xA1\xB1\xA3\xBF";
constexpr int kGameNameField = 5, kWhiteField = 2, kBlackField = 3;

// How the question names a record: its game name, else its players, else
// its row number.
std::string RecordTitle(std::string_view line, int row) {
  // Trim makes a name of blanks count as no name; a record with no players and no name gets its
  // 1-based row number.
  std::string name = Trim(RecordIndex::Field(line, kGameNameField));
  if (!name.empty()) return name;
  const std::string white = Trim(RecordIndex::Field(line, kWhiteField));
  const std::string black = Trim(RecordIndex::Field(line, kBlackField));
  if (!white.empty() || !black.empty()) return white + " - " + black;
  return IntToStr(row + 1);
}

struct Column {
  const char* caption;
  int width;
  int field;  // index field shown; 0 for the row number
};
constexpr Column kColumns[] = {
    {"\xB1\xEA\xBA\xC5", 40, 0},                   // 标号
    {"\xB6\xD4\xBE\xD6\xC8\xD5\xC6\xDA", 120, 1},  // 对局日期
    {"\xB0\xD7\xB7\xBD", 80, 2},                   // 白方
    {"\xBA\xDA\xB7\xBD", 80, 3},                   // 黑方
    {"\xB6\xD4\xBE\xD6\xC3\xFB", 120, 5},          // 对局名
    {"\xB6\xD4\xBE\xD6\xBD\xE1\xB9\xFB", 120, 7},  // 对局结果
    {"\xBD\xE2\xCB\xB5\xD5\xDF", 80, 6},           // 解说者
    {"\xB1\xB8\xD7\xA2", 160, 4},                  // 备注
};

}  // namespace

TForm19::TForm19() {
  SetCaption("\xB4\xF2\xBF\xAA\xC6\xE5\xC6\xD7");  // 打开棋谱
  // A form's bounds are its client area.
  SetBounds(0, 0, kClientWidth, kClientHeight);
  SetBorderStyle(bsSingle);
  SetStayOnTop(true);
  SetPosition(poScreenCenter);
  SetFont(kDialogFont);

  GroupBox1.SetParent(this);
  GroupBox1.SetCaption("\xB1\xBE\xB5\xD8\xB1\xA3\xB4\xE6\xC6\xE5\xC6\xD7\xC1\xD0\xB1\xED");  // 本地保存棋谱列表
  GroupBox1.SetBounds(8, 8, 623, 322);
  ListView1.SetParent(&GroupBox1);
  ListView1.SetAlign(alClient);
  // Each table row becomes a column. Field 0 marks the row number, which FillList sets as the item
  // caption.
  for (const Column& c : kColumns) ListView1.AddColumn(c.caption, c.width);
  ListView1.OnDblClick = [this] { ListView1DblClick(); };

  struct Place {
    TButton& button;
    const char* caption;
    int left;
    void (TForm19::*click)();
  };
  const Place buttons[] = {
      {BitBtn1, "\xB4\xF2\xBF\xAA\xC6\xE5\xC6\xD7", 300, &TForm19::BitBtn1Click},  // 打开棋谱
      {BitBtn2, kDeleteRecord, 410, &TForm19::BitBtn2Click},
      {BitBtn3, "\xB9\xD8\xB1\xD5\xB4\xB0\xBF\xDA", 520, &TForm19::BitBtn3Click},  // 关闭窗口
  };
  for (const Place& p : buttons) {
    p.button.SetParent(this);
    p.button.SetCaption(p.caption);
    p.button.SetBounds(p.left, 342, 100, 28);
    // The lambda captures the member pointer by value, so each button calls its own handler on
    // this form.
    p.button.OnClick = [this, click = p.click] { (this->*click)(); };
  }
}

void TForm19::FillList() {
  // ChosenPath is emptied so that an earlier choice does not carry into a new showing.
  ChosenPath.clear();
  ListView1.ClearItems();
  index_ = RecordIndex::Load();
  for (int i = 0; i < index_.Count(); ++i) {
    std::vector<std::string> fields;
    for (const Column& c : kColumns)
      if (c.field > 0) fields.push_back(RecordIndex::Field(index_.Lines()[i], c.field));
    ListView1.AddItem(IntToStr(i + 1), fields);
  }
}

void TForm19::Renumber() {
  for (int i = 0; i < ListView1.ItemCount(); ++i) ListView1.SetItemCaption(i, IntToStr(i + 1));
}

void TForm19::ListView1DblClick() {
  const int row = ListView1.ItemIndex();
  if (row < 0) return;
  const auto file = index_.RecordFile(row);
  std::error_code ec;
  // The error_code overload does not throw, so a path that cannot be checked is handled like a
  // missing file.
  if (file && std::filesystem::is_regular_file(*file, ec)) {
    ChosenPath = *file;
    SetModalResult(mrOk);
    return;
  }
  Current<DialogService>().ShowMessage(kMissingRecord);
  // No Save follows here, unlike deletion, so only the loaded index and the list lose the row.
  index_.Remove(row);
  ListView1.DeleteItem(row);
  SetModalResult(mrCancel);
}

void TForm19::BitBtn2Click() {
  RunShowingErrors([this] {
    const int row = ListView1.ItemIndex();
    if (row < 0) return;
    // One click must not lose a game: the person says yes first.
    const std::string title = row < index_.Count() ? RecordTitle(index_.Lines()[row], row) : IntToStr(row + 1);
    if (Current<DialogService>().MessageBox(kDeleteRecord + (kOpenQuote + title + kCloseQuote), kDeleteRecord,
                                            MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    if (const auto file = index_.RecordFile(row)) {
      std::error_code ec;
      std::filesystem::remove(*file, ec);
      // The throw comes before the index changes, so a file that stays keeps its line and its row.
      if (ec) throw std::filesystem::filesystem_error("cannot delete the record", *file, ec);
    }
    // Saving a copy first means a failing Save leaves index_ and the list unchanged.
    RecordIndex kept = index_;
    kept.Remove(row);
    kept.Save();
    index_ = std::move(kept);
    ListView1.DeleteItem(row);
    // Without renumbering, the captions after the deleted row would keep their old numbers.
    Renumber();
  });
}
